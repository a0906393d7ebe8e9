#include "engine/render/BuiltinShaders.h"

#include <cstdio>

#include "engine/core/MathConstants.h"
#include "engine/render/Color.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {

// Goes in front of both stages. Screen-space derivatives exist only in the fragment stage, so
// wrFaceNormal is hidden from the vertex stage. Fog eases in between start and end: with 10 and
// 30, a distance of 15 gives f = 0.25 and a mix of about 0.16, a distance of 20 gives one half.
// The floor of 0.001 avoids a division by zero when start and end are equal.
const char* const kCommon = R"(
uniform mat4 wr_View;
uniform mat4 wr_Proj;
uniform mat4 wr_ViewProj;
uniform mat4 wr_InvViewProj;
uniform vec3 wr_CameraPos;
uniform float wr_Time;
uniform vec2 wr_ScreenSize;
uniform vec3 wr_SunDir;  // toward the sun, unit length
uniform vec3 wr_SunColor;
uniform vec3 wr_AmbientSky;
uniform vec3 wr_AmbientGround;
uniform vec3 wr_SkyZenith;
uniform vec3 wr_SkyHorizon;
uniform vec3 wr_FogColor;
uniform vec4 wr_Fog;      // start, end, on, unused
uniform vec4 wr_SunDisc;  // cos of the disc radius, glow strength, unused, unused

// `dir` of unit length.
vec3 wrSkyColorUnit(vec3 dir) {
  float h = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(wr_SkyHorizon, wr_SkyZenith, sqrt(h));
  float s = max(dot(dir, wr_SunDir), 0.0);
  // s^6 and s^48 by squaring: each pow is a log and an exponential per pixel.
  float s2 = s * s;
  float s6 = s2 * s2 * s2;
  float s12 = s6 * s6;
  float s24 = s12 * s12;
  sky += wr_SunColor * wr_SunDisc.y * (0.5 * (s24 * s24) + 0.15 * s6);
  return mix(sky, wr_SunColor, smoothstep(wr_SunDisc.x, wr_SunDisc.x + 0.0006, s));
}

vec3 wrSkyColor(vec3 dir) { return wrSkyColorUnit(normalize(dir)); }

// Fog at a known distance from the camera.
vec3 wrFogAt(vec3 color, float d) {
  if (wr_Fog.z < 0.5) return color;
  float f = clamp((d - wr_Fog.x) / max(wr_Fog.y - wr_Fog.x, 0.001), 0.0, 1.0);
  return mix(color, wr_FogColor, f * f * (3.0 - 2.0 * f));
}

vec3 wrFog(vec3 color, vec3 worldPos) { return wrFogAt(color, length(worldPos - wr_CameraPos)); }

// Soft sky ambient from above, a darker bounce from below, and the sun.
vec3 wrLight(vec3 n) {
  vec3 ambient = mix(wr_AmbientGround, wr_AmbientSky, n.y * 0.5 + 0.5);
  return ambient + wr_SunColor * max(dot(n, wr_SunDir), 0.0);
}

#ifndef WR_VERTEX_STAGE
// The face normal from screen-space derivatives, turned toward the viewer: faceted shading
// whatever normals the mesh carries.
vec3 wrFaceNormal(vec3 worldPos) {
  vec3 n = normalize(cross(dFdx(worldPos), dFdy(worldPos)));
  return dot(n, wr_CameraPos - worldPos) < 0.0 ? -n : n;
}
#endif
)";

// The locations are fixed here, so vertex buffers must be bound to match. A mat4 attribute takes
// four locations in a row, so the instance matrix fills 4 to 7. Vertex code goes through
// wrModelMatrix() and so works with or without INSTANCING.
const char* const kVertexInputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#ifdef INSTANCING
layout(location = 4) in mat4 a_instanceModel;
#endif
uniform mat4 wr_Model;
mat4 wrModelMatrix() {
#ifdef INSTANCING
  return a_instanceModel;
#else
  return wr_Model;
#endif
}
)";

// The normal leaves here without being normalised: interpolation between vertices would change its
// length again, so the lit fragment text does it per pixel.
const char* const kLitVertex = R"(
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 m = wrModelMatrix();
  vec4 wp = m * vec4(a_position, 1.0);
  v_worldPos = wp.xyz;
  v_normal = mat3(m) * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = wr_ViewProj * wp;
}
)";

// Without _SMOOTH the mesh's normals are ignored and each triangle is shaded flat. Emission is
// added after the light, so it shows in the dark, but before the fog, so it fades with distance.
// Alpha takes no part in either.
const char* const kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
#ifdef _TEXTURE
uniform sampler2D _MainTex;
#endif
void main() {
#ifdef _SMOOTH
  vec3 n = normalize(v_normal);
#else
  vec3 n = wrFaceNormal(v_worldPos);
#endif
  vec4 albedo = _Color * v_color;
#ifdef _TEXTURE
  albedo *= texture(_MainTex, v_uv);
#endif
  vec3 c = albedo.rgb * wrLight(n) + _EmissionColor.rgb;
  fragColor = vec4(wrFog(c, v_worldPos), albedo.a);
}
)";

// Serves the opaque, transparent and line shaders alike; only their render state and queue differ.
// Fog changes rgb alone, so a distant surface keeps its alpha.
const char* const kUnlitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
#ifdef _TEXTURE
uniform sampler2D _MainTex;
#endif
void main() {
  vec4 c = _Color * v_color;
#ifdef _TEXTURE
  c *= texture(_MainTex, v_uv);
#endif
#ifdef _NO_FOG
  fragColor = c;
#else
  fragColor = vec4(wrFog(c.rgb, v_worldPos), c.a);
#endif
}
)";

// Round, soft-edged sprites unless a texture is given.
const char* const kParticleFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
#ifdef _TEXTURE
uniform sampler2D _MainTex;
#endif
void main() {
  vec4 c = _Color * v_color;
#ifdef _TEXTURE
  c *= texture(_MainTex, v_uv);
#else
  float r = length(v_uv * 2.0 - 1.0);
  c.a *= 1.0 - smoothstep(0.6, 1.0, r);
#endif
  if (c.a <= 0.004) discard;
  fragColor = vec4(wrFog(c.rgb, v_worldPos), c.a);
}
)";

// The view ray from the near to the far plane is affine in screen position for a
// perspective camera, so it is found per corner and interpolated rather than per pixel.
const char* const kSkyVertex = R"(
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = wr_InvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = wr_InvViewProj * vec4(p, 1.0, 1.0);
  v_dir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Interpolated corner rays are not of unit length, and the sun disc compares a cosine, so this
// needs the normalising wrSkyColor rather than wrSkyColorUnit.
const char* const kSkyFragment = R"(
in vec3 v_dir;
void main() { fragColor = vec4(wrSkyColor(v_dir), 1.0); }
)";

// Gives each shader a single pass and a white default colour, which leaves whatever it multiplies
// unchanged until a material sets its own.
std::shared_ptr<Shader> makeShader(std::string name, std::string vertex, std::string fragment,
                                   RenderState state, int queue) {
  ShaderPass pass;
  pass.name = "Main";
  pass.vertexSource = std::move(vertex);
  pass.fragmentSource = std::move(fragment);
  pass.state = state;
  auto shader = std::make_shared<Shader>(std::move(name), std::vector<ShaderPass>{pass}, queue);
  shader->setDefaultColor(props::Color, glm::vec4(1.0f));
  return shader;
}

// Blended surfaces write no depth, so one drawn early does not hide another drawn later behind it.
// Culling is off so that flat sprites and lines show from both sides.
RenderState blended(BlendMode mode) {
  RenderState s;
  s.blend = mode;
  s.cull = CullMode::Off;
  s.depthWrite = false;
  return s;
}

}  // namespace

// Each call builds a new set of shader objects; two calls share none.
std::vector<std::shared_ptr<Shader>> builtinShaders() {
  std::vector<std::shared_ptr<Shader>> out;
  auto lit = makeShader("Lit", kLitVertex, kLitFragment, {}, RenderQueue::Geometry);
  // Black adds nothing, so a lit surface does not glow unless asked to. The other fragment texts
  // do not read an emission colour.
  lit->setDefaultColor(props::EmissionColor, glm::vec4(0, 0, 0, 1));
  out.push_back(lit);
  out.push_back(makeShader("Unlit", kLitVertex, kUnlitFragment, {}, RenderQueue::Geometry));
  out.push_back(makeShader("UnlitTransparent", kLitVertex, kUnlitFragment,
                           blended(BlendMode::Alpha), RenderQueue::Transparent));
  out.push_back(makeShader("Lines", kLitVertex, kUnlitFragment, blended(BlendMode::Alpha),
                           RenderQueue::Transparent));
  out.push_back(makeShader("Particles", kLitVertex, kParticleFragment, blended(BlendMode::Alpha),
                           RenderQueue::Transparent));
  out.push_back(makeShader("ParticlesAdditive", kLitVertex, kParticleFragment,
                           blended(BlendMode::Additive), RenderQueue::Transparent));
  // The sky triangle lies on the far plane, at depth 1, and leaves the depth buffer as it was.
  // With culling off its winding does not matter.
  RenderState skyState;
  skyState.cull = CullMode::Off;
  skyState.depthWrite = false;
  out.push_back(makeShader("Sky", kSkyVertex, kSkyFragment, skyState, RenderQueue::Background));
  return out;
}

// The order is fixed by GLSL: the version line has to come first, and the defines before the
// shared text and the shader body that test them. The vertex stage gets the attribute
// declarations, the fragment stage its one output, so a shader text must not declare fragColor
// itself.
std::string shaderPrelude(bool vertexStage, const std::vector<std::string>& defines) {
  std::string s = "#version 330 core\n";
  for (const std::string& d : defines) s += "#define " + d + " 1\n";
  if (vertexStage) s += "#define WR_VERTEX_STAGE 1\n";
  // The shaders' pi is the engine's, to the last digit a float holds.
  char pi[48];
  // Nine significant digits are enough to give back the same float when parsed. The line takes
  // about 32 characters of the 48.
  std::snprintf(pi, sizeof pi, "const float WR_PI = %.9g;\n", double(math::kPi));
  s += pi;
  s += kCommon;
  if (vertexStage)
    s += kVertexInputs;
  else
    s += "out vec4 fragColor;\n";
  // Restarts the line count, so compile errors point into the shader's own text and not past the
  // whole prelude.
  s += "#line 1\n";
  return s;
}

// One triangle larger than the screen, made from gl_VertexID with no vertex data: ids 0, 1 and 2
// give p = (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and (-1,3). The part on screen
// has v_uv from 0 to 1. Draw exactly three vertices.
const char* const kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The composite's: besides the uv, where the pixel lies from the screen's centre in the
// vignette's measure (screen heights, times 1.2), which is linear across the triangle and so
// costs the pixels nothing.
const char* const kUberPostVertex = R"(
out vec2 v_uv;
out vec2 v_rim;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  v_rim = (p - 0.5) * vec2(wr_ScreenSize.x / max(wr_ScreenSize.y, 1.0), 1.0) * 1.2;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, v_uv); }
)";

// The brightest channel decides, so a pure blue blooms as readily as white, and scaling all three
// by k keeps the hue. With a threshold of 1, (2, 1, 0) has k = 0.5 and gives (1, 0.5, 0). Anything
// at or below the threshold turns black.
const char* const kBloomPrefilterFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Bloom;  // intensity, threshold, unused, unused
void main() {
  vec3 c = texture(_MainTex, v_uv).rgb;
  float bright = max(max(c.r, c.g), c.b);
  float k = max(bright - _Bloom.y, 0.0) / max(bright, 0.0001);
  fragColor = vec4(c * k, 1.0);
}
)";

// Blurs along _BlurStep only, so a blur in both directions takes one draw per axis. The offsets
// fall between texels: with linear filtering each fetch blends two of them, and five fetches do
// the work of nine. The weights add up to 0.999, so brightness is kept.
const char* const kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _BlurStep;  // texel step in uv
void main() {
  vec2 s = _BlurStep.xy;
  vec3 c = texture(_MainTex, v_uv).rgb * 0.227;
  c += (texture(_MainTex, v_uv + s * 1.385).rgb + texture(_MainTex, v_uv - s * 1.385).rgb) * 0.316;
  c += (texture(_MainTex, v_uv + s * 3.231).rgb + texture(_MainTex, v_uv - s * 3.231).rgb) * 0.070;
  fragColor = vec4(c, 1.0);
}
)";

// The camera image with chromatic aberration: red and blue fetched apart from green. (No
// branch for an effect that is off: software GL runs both sides of one for every pixel; the
// uber pass comes in two builds instead, with and without the fringes.)
const char* const kPostFetch = R"(
uniform sampler2D _MainTex;
uniform vec4 _Chromatic;   // intensity times spread, unused, unused, unused
uniform vec4 _RadialBlur;  // intensity times span, centre x, centre y, samples
uniform vec4 _BlurZone;    // clear radius, whole radius (in screen heights), aspect, fringe taps
vec3 fetch(vec2 uv) {
#ifdef WR_FRINGES
  vec2 d = (uv - 0.5) * _Chromatic.x;
  return vec3(texture(_MainTex, uv - d).r, texture(_MainTex, uv).g, texture(_MainTex, uv + d).b);
#else
  return texture(_MainTex, uv).rgb;
#endif
}
// The stretch (in uv) over which the radial blur smears this pixel toward the centre: nothing
// in the clear middle, where the course ahead is read, growing over a ring to the whole
// length beyond it.
vec2 smearToCentre(vec2 uv) {
  vec2 e = (uv - _RadialBlur.yz) * vec2(_BlurZone.z, 1.0);
  float t = clamp((length(e) - _BlurZone.x) / max(_BlurZone.y - _BlurZone.x, 1e-4), 0.0, 1.0);
  return (_RadialBlur.yz - uv) * (_RadialBlur.x * t * t * (3.0 - 2.0 * t));
}
)";

// The radial blur, drawn at a fraction of the resolution: a smear several pixels long loses
// nothing there, and it is the post stack's most expensive part. Each pixel starts its taps
// at its own fraction of a step (interleaved gradient noise), so neighbours fill each
// other's gaps and a few taps make one continuous streak instead of as many copies of an
// edge. With fringe taps (the aberration's share of the outer field), red runs one tap nearer
// the centre and blue one farther, out of the same fetches.
// It is the composite's layer: its colour is what the composite adds to the sharp image (the
// blur's share, and the glow), its alpha how much of the sharp image stays, so that the
// full-resolution composite fetches one texel of the camera's image and one of this. Pixels
// the composite keeps sharp take no taps: software GL runs both sides of a branch for a
// block of pixels, but leaves a loop once none of them goes on.
const std::string kRadialBlurSource = std::string(kPostFetch) + R"(
in vec2 v_uv;
uniform sampler2D _BloomTex;
uniform vec4 _Bloom;    // intensity (0: none), unused, unused, unused
uniform vec4 _BlurMix;  // camera width, height, smear where the blur starts, where it is whole
void main() {
  vec2 toCentre = smearToCentre(v_uv);
  float smear = length(toCentre * _BlurMix.xy);
  // Sharp where the smear is under a pixel or two, the blurred field beyond.
  float share = smoothstep(_BlurMix.z, _BlurMix.w, smear);
  int samples = int(_RadialBlur.w);
  int fringe = int(_BlurZone.w);
  int taps = smear < 0.5 * _BlurMix.z ? 0 : samples + 2 * fringe;
  float jitter = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  vec2 stepUv = toCentre / float(samples);
  vec3 c = vec3(0.0);
  for (int k = 0; k < taps; ++k) {
    int i = k - fringe;
    vec3 s = texture(_MainTex, v_uv + stepUv * (float(i) + jitter)).rgb;
    c.r += (i >= fringe && i < samples + fringe) ? s.r : 0.0;
    c.g += (i >= 0 && i < samples) ? s.g : 0.0;
    c.b += (i >= -fringe && i < samples - fringe) ? s.b : 0.0;
  }
  vec3 glow = texture(_BloomTex, v_uv).rgb * _Bloom.x;
  fragColor = vec4(c / float(samples) * share + glow, 1.0 - share);
}
)";

const std::string kUberPostSource = std::string(kPostFetch) + R"(
in vec2 v_uv;
uniform sampler2D _LayerTex;  // added to the sharp image (rgb, times _Layer.x); its alpha: how
                              // much of the sharp image stays
uniform vec4 _Layer;          // the layer's colour scale, unused, unused, unused
uniform vec4 _ColorAdjust;  // exposure (EV), contrast, saturation, unused
uniform vec4 _ColorFilter;
uniform vec4 _Vignette;     // intensity, smoothness, 1 / smoothness, unused
uniform vec4 _VignetteColor;
in vec2 v_rim;
void main() {
#ifdef WR_FRINGES
  vec3 c = fetch(v_uv);
#else
  // The camera's image is the screen's size: its texel, with no filtering to pay for.
  vec3 c = texelFetch(_MainTex, ivec2(v_uv * vec2(textureSize(_MainTex, 0))), 0).rgb;
#endif
  vec4 layer = texture(_LayerTex, v_uv);
  c = c * layer.a + layer.rgb * _Layer.x;
  c *= exp2(_ColorAdjust.x) * _ColorFilter.rgb;
  c = (c - 0.5) * (1.0 + _ColorAdjust.y) + 0.5;
  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(luma), c, 1.0 + _ColorAdjust.z);
  // smoothstep(0.9 - smoothness, 0.9, rim) without its division.
  float t = clamp((length(v_rim) - 0.9) * _Vignette.z + 1.0, 0.0, 1.0);
  float v = t * t * (3.0 - 2.0 * t);
  c = mix(c, _VignetteColor.rgb, v * _Vignette.x);
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";
const std::string kUberPostFringesSource = "#define WR_FRINGES\n" + kUberPostSource;

const char* const kRadialBlurFragment = kRadialBlurSource.c_str();
const char* const kUberPostFragment = kUberPostSource.c_str();
const char* const kUberPostFringesFragment = kUberPostFringesSource.c_str();

}  // namespace engine::render
