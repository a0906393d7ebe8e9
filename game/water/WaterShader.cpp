/*
 * Builds the sea's one shader and hands the same instance to every caller. Two GLSL strings hold
 * the stages: the vertex stage moves each grid vertex by the summed waves and works out water
 * colour, mirrored sky and foam share there, and the fragment stage blends these with foam,
 * reflection, glint and fog. The v_ variables link the two strings, so each must keep the same
 * name and type in both. Keywords choose the branches at compile time. WATER_FOAM_DENSE needs
 * WATER_FOAM_CURVE set with it, since only the latter makes the vertex stage put the foam curve's
 * value in v_crestFoam.
 */
#include "game/water/WaterShader.h"

#include <mutex>
#include <string>

#include "engine/render/Shader.h"
#include "game/water/WaveModel.h"

namespace WaterSystem {

namespace {

// The water's own colour changes over metres, the light on it over centimetres: the colour by
// depth, the sky it mirrors and how sharp its crests are are worked out per vertex, the rest
// per pixel. Under software GL every pixel's instruction counts (branches save nothing there:
// all of a block's pixels run both ways), so what a quality level leaves out is compiled out.
const char* const kVertex = R"(
uniform sampler2D _WaterColour;
uniform sampler2D _FoamRamp;
uniform sampler2D _FoamMap;
uniform float _FoamSqueeze;
uniform sampler2D _WaterDepthMap;
uniform vec4 _WaterDepthRect;
uniform vec4 _WaterLook;
out vec3 v_worldPos;
out vec3 v_normal;
out vec3 v_body;      // the water's colour by the depth under it, unlit
out vec3 v_sky;       // the sky the surface mirrors into the eye
out float v_crest;    // 0 trough .. 1 top of the summed waves
out float v_column;   // [Units: m] water between the surface and the floor
out float v_crestFoam;  // the foam curve at this crest's sharpness: the share of foam
const float kDepthScale = 40.0;  // the depth map's red 1, in metres
void main() {
  vec4 wp = wrModelMatrix() * vec4(a_position, 1.0);
  vec3 offset;
  vec3 normal;
  float crest;
  float area;
  wrWaves(wp.xz, wr_Time, offset, normal, crest, area);
  wp.xyz += offset;
  v_worldPos = wp.xyz;
  v_normal = normal;
  v_crest = crest;
  // The water between the surface and the floor, a longer way through it at grazing views.
  vec2 depthUv = (wp.xz - _WaterDepthRect.xy) / _WaterDepthRect.zw;
  float floorDepth = _WaterDepthRect.z > 0.0 ? texture(_WaterDepthMap, depthUv).r * kDepthScale
                                              : kDepthScale;  // no map: open sea
  v_column = max(floorDepth + wp.y, 0.0);
  vec3 v = normalize(wr_CameraPos - wp.xyz);
  // The sky changes slowly across the waves: mirrored per vertex, it costs the pixels nothing.
  vec3 mirrored = reflect(-v, normal);
  mirrored.y = abs(mirrored.y);
  v_sky = wrSkyColorUnit(normalize(mirrored));
  float t = clamp(v_column / _WaterLook.x * (1.0 + 0.6 * (1.0 - max(v.y, 0.0))), 0.0, 1.0);
  v_body = textureLod(_WaterColour, vec2(t, 0.5), 0.0).rgb;
  // Crests break where the waves crowd the water together: how much a patch of the calm sea
  // shrinks (0 flat, 1 at about the sharpest crests this sea makes, _FoamSqueeze) runs the
  // foam curve.
#ifdef WATER_FOAM_CURVE
  float sharp = clamp((1.0 - area) * _FoamSqueeze, 0.0, 1.0);
  v_crestFoam = textureLod(_FoamRamp, vec2(sharp, 0.5), 0.0).r;
#else
  // No foam curve: how sharp the crest is, for the pixels to brighten it a little.
  v_crestFoam = smoothstep(0.55, 1.0, (1.0 - area) * _FoamSqueeze) * smoothstep(0.6, 0.9, crest);
#endif
#if defined(WATER_FOAM_CURVE) && !defined(WATER_FOAM_DENSE)
  // The foam's pattern too, at the grid's own spacing: soft caps broken into patches, for
  // nothing per pixel. Blurred and thinned with distance, where the grid's cells widen and a
  // patch would smear into a streak many metres long.
  // The pattern's mip matches the grid's cells, not the screen: a cell is about 20 of the
  // pattern's texels across by the camera (0.78 m over 4 cm), so finer mips would alias into
  // blobs that the triangles then facet. Coarser still where the rings' cells widen.
  vec2 drift = vec2(0.11, 0.07) * wr_Time;
  float eye = length(wr_CameraPos - wp.xyz);
  float lod = log2(1.0 + eye * 0.08) + 4.0;
  float pattern = textureLod(_FoamMap, (wp.xz + drift) * 0.19, lod).r;
  // By the camera the cells are a few pixels' worth of screen each way: the foam, from their
  // corners only, would show as soft white facets there, so it starts a few metres out.
  v_crestFoam = smoothstep(1.0 - 0.8 * v_crestFoam, 1.25 - 0.8 * v_crestFoam, pattern) * 0.8 *
                (1.0 - 0.75 * smoothstep(50.0, 160.0, eye)) * smoothstep(6.0, 20.0, eye);
#endif
  gl_Position = wr_ViewProj * wp;
}
)";

// Layers the colour in an order that matters: lit water, reflection over it, glint added, foam
// over both, fog last. Foam is clamped before the glint because the glint is scaled by 1 - foam,
// so full foam shows none. In the dense branch v_crestFoam lowers the pattern's threshold: at 0 it
// starts at 1.0 and nothing whitens, at 1 it runs from 0.3 to 0.45. Reflection grows with the
// fifth power of the slant: 0.02 seen square on, about 0.05 at 60 degrees, 1 edge on. The debug
// branch splits 24 bits over three bytes: halfway through the range gives 8388607, written as 127,
// 255, 255.
const char* const kFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_body;
in vec3 v_sky;
in float v_crest;
in float v_column;
in float v_crestFoam;
uniform sampler2D _FoamMap;
uniform sampler2D _WaterFXMap;
uniform vec4 _WaterLook;  // visibility [m], reflection strength, glint strength, foam strength
uniform vec4 _Sparkle;    // octaves, first cell size [m], sharpness, strength
#ifdef WATER_PLANAR_REFLECTION
uniform sampler2D _PlanarReflectionTexture;
#endif
#ifdef WATER_DEBUG_POSITION
uniform vec4 _DebugPosition;  // axis (0 x, 1 y, 2 z), range min, range size
#endif

// Two numbers in [0, 1] per integer cell, from an integer hash: the same on every GPU.
vec2 seaHash(vec2 cell) {
  uvec2 q = uvec2(ivec2(cell) + ivec2(65536));
  uint h = (q.x * 1597334677u) ^ (q.y * 3812015801u);
  h = (h ^ (h >> 16)) * 0x7feb352du;
  h = (h ^ (h >> 15)) * 0x846ca68bu;
  h ^= h >> 16;
  return vec2(float(h & 0xffffu), float(h >> 16)) * (1.0 / 65535.0);
}

void main() {
#ifdef WATER_DEBUG_POSITION
  float value = _DebugPosition.x < 0.5 ? v_worldPos.x
              : _DebugPosition.x < 1.5 ? v_worldPos.y : v_worldPos.z;
  float u = floor(clamp((value - _DebugPosition.y) / _DebugPosition.z, 0.0, 1.0) * 16777215.0);
  float hi = floor(u / 65536.0);
  float mid = floor((u - hi * 65536.0) / 256.0);
  fragColor = vec4(hi, mid, u - hi * 65536.0 - mid * 256.0, 255.0) / 255.0;
  return;
#endif
  vec3 toCamera = wr_CameraPos - v_worldPos;
  float dist = length(toCamera);
  vec3 v = toCamera / dist;
  vec2 p = v_worldPos.xz;

  vec2 screenUv = gl_FragCoord.xy / wr_ScreenSize;
#ifdef WATER_FX_MAP
  // Wakes and splashes: foam and a ripple of the normal from the effects drawn this frame.
  vec4 fx = texture(_WaterFXMap, screenUv);
  vec3 n = normalize(v_normal + vec3(fx.g - 0.5, 0.0, fx.b - 0.5) * 2.0);
#else
  // (the wakes draw their own foam over the sea)
  vec3 n = normalize(v_normal);
#endif

  float sun = max(dot(n, wr_SunDir), 0.0);
  // Troughs darken toward the deep colour, crests catch the light.
  vec3 body = v_body * (0.8 + 0.3 * sun) * (0.85 + 0.3 * v_crest);

  // Foam: on the crests by the foam curve, in the shallows at the water's edge, and wherever
  // the effects put some.
  float shore = 1.0 - smoothstep(0.15, 1.2, v_column);
#if defined(WATER_FOAM_DENSE)
  // The foam curve says how much of the pattern (two layers of it) turns white.
  vec2 drift = vec2(0.11, 0.07) * wr_Time;
  float pattern = texture(_FoamMap, (p + drift) * 0.19).r;
  pattern = max(pattern, texture(_FoamMap, p * 0.47 - drift * 0.3).r * 0.9);
  float foam = smoothstep(1.0 - 0.7 * v_crestFoam, 1.15 - 0.7 * v_crestFoam, pattern) * 0.8;
  foam = max(foam, shore * smoothstep(0.35, 0.6, pattern + shore * 0.3) * 0.8);
#elif defined(WATER_FOAM_CURVE)
  float foam = max(v_crestFoam, shore * 0.6);
#else
  // The sharpest crests only: by height alone, the few long swells summed here would pale
  // whole slopes into milky blotches.
  body = mix(body, vec3(0.78, 0.92, 0.98), v_crestFoam * 0.3);
  float foam = shore * 0.6;
#endif
#ifdef WATER_FX_MAP
  foam = max(foam, fx.r);
#endif
  foam = clamp(foam * _WaterLook.w, 0.0, 1.0);

  // The sky (or the scene, mirrored) at grazing angles.
  float g = 1.0 - max(dot(n, v), 0.0);
  float g2 = g * g;
  float fresnel = 0.02 + 0.98 * (g2 * g2 * g);
#ifdef WATER_PLANAR_REFLECTION
  vec3 reflection = texture(_PlanarReflectionTexture, screenUv + n.xz * 0.04).rgb;
#else
  vec3 reflection = v_sky;
#endif
  vec3 c = mix(body, reflection, clamp(fresnel * _WaterLook.y, 0.0, 1.0));

  // The sun's glint: in each small cell of the chop one tiny facet, wandering in tilt over
  // time, flashes when it lies square to the half-way vector between the eye and the sun.
  // The cells drift with the chop; cells under a few pixels are left out (they would only
  // shimmer), and a soft sheen on the waves is the sun's path far away.
  float glint = 0.0;
#ifdef WATER_GLINT
  vec2 footprint = fwidth(p);  // (outside the loop's branch: derivatives need every pixel)
  float pixel = max(max(footprint.x, footprint.y), 1e-4);
  vec3 halfway = normalize(v + wr_SunDir);
  float nh = dot(n, halfway);
  float cell = _Sparkle.y;
  vec2 q = p;
  // A facet tilts at most ~15 degrees: farther from the sun's mirror angle none can flash.
  // The test is the loop's bound, so that whole blocks of such pixels skip the loop: a break
  // inside it would still run its first pass, masked, for every pixel.
  int octaves = nh < 0.965 ? 0 : int(_Sparkle.x);
  for (int i = 0; i < octaves; ++i) {
    float shown = clamp(cell / pixel * 0.25 - 1.0, 0.0, 1.0);
    vec2 gp = q / cell + vec2(0.9, 0.6) * (wr_Time / sqrt(cell));
    vec2 id = floor(gp);
    vec2 h = seaHash(id + vec2(float(i) * 71.0, 0.0));
    vec2 wander = abs(fract(h + wr_Time * (0.3 + 0.4 * h.yx)) * 2.0 - 1.0) * 2.0 - 1.0;
    vec3 tilt = vec3(wander.x, 0.0, wander.y) * 0.18;
    float facing = (nh + dot(tilt, halfway)) * inversesqrt(1.0 + dot(tilt, tilt));
    float flash = max(1.0 - (1.0 - facing) * _Sparkle.z, 0.0);
    vec2 d = gp - id - 0.3 - 0.4 * h.yx;
    glint += flash * flash * max(1.0 - dot(d, d) * 16.0, 0.0) * shown;
    q = vec2(0.8 * q.x - 0.6 * q.y, 0.6 * q.x + 0.8 * q.y);
    cell *= 0.5;
  }
  glint *= _Sparkle.w;
#else
  vec3 halfway = normalize(v + wr_SunDir);
  float nh = dot(n, halfway);
#endif
  float sheen = max(1.0 - (1.0 - nh) * 150.0, 0.0);
  glint += sheen * sheen * 0.12;
  c += wr_SunColor * glint * _WaterLook.z * (1.0 - foam);

  c = mix(c, vec3(0.96, 0.98, 1.0) * (0.85 + 0.2 * sun), foam);
  fragColor = vec4(wrFogAt(c, dist), 1.0);
}
)";

// Assembles the shader without registering it; get() does that and is the one caller here. Every
// keyword variant comes from this single pass and pair of sources, so a change to either string
// has to hold with each combination of keywords in use.
std::shared_ptr<engine::render::Shader> makeShader() {
  using namespace engine::render;
  // Filled in completely before the Shader is constructed, because the vector handed to the
  // constructor holds a copy: setting a field of this local afterwards would not reach the shader.
  ShaderPass pass;
  pass.name = "Main";
  // The wave code goes in front because GLSL needs a function declared before it is called, and
  // main() calls wrWaves. That one call returns offset, normal, crest height and area together, so
  // shading and foam stay in step with the moved surface.
  pass.vertexSource = std::string(WaveModel::glsl()) + kVertex;
  // Used without the wave code, since the pixels work from the interpolated results. The string
  // declares neither fragColor nor the wr_ names it uses, so the engine has to supply them when it
  // compiles the stage.
  pass.fragmentSource = kFragment;
  pass.state.cull = CullMode::Off;  // a steep crest may fold a triangle over; never a hole
  // Late in the opaque queue: whatever stands in the water is drawn first and hides sea
  // pixels behind it from this (expensive) shader.
  auto shader = std::make_shared<Shader>(WaterShader::kName, std::vector<ShaderPass>{pass},
                                         RenderQueue::AlphaTest + 400);
  MaterialProperty look;
  look.type = PropertyType::Vector;
  // Visibility divides the water column in the vertex stage, so x must stay above zero. At 40 m,
  // 10 m of water reads the colour ramp at 0.25 from straight above and at 0.4 at a grazing view,
  // where the factor reaches 1.6. The other three are plain multipliers, with 1 leaving
  // reflection, glint and foam as computed.
  look.value = glm::vec4(40.0f, 1.0f, 1.0f, 1.0f);
  shader->setDefault(WaterShader::WaterLook, look);
  MaterialProperty sparkle;
  sparkle.type = PropertyType::Vector;
  // Two octaves give cells of 0.6 m and then 0.3 m, as the loop halves the size each time. A cell
  // fades in between 4 and 8 pixels across: the 0.6 m one is gone at 0.15 m per pixel and full at
  // 0.075 m. Sharpness 3000 lets a facet flash only within about 1.5 degrees of the half-way
  // vector, so a lower value widens the flashes. Read only with WATER_GLINT.
  sparkle.value = glm::vec4(2.0f, 0.6f, 3000.0f, 4.0f);
  shader->setDefault(WaterShader::Sparkle, sparkle);
  // No default for the depth map and its rectangle, nor for the effects map: they are the
  // renderer's globals, and a material's own value would hide them.
  return shader;
}

}  // namespace

// Safe to call from several threads at once: the first caller builds the shader while the others
// wait in call_once. The static pointer keeps it alive until the program ends, so a change made to
// the returned shader is seen by all its users.
std::shared_ptr<engine::render::Shader> WaterShader::get() {
  static std::once_flag once;
  static std::shared_ptr<engine::render::Shader> shader;
  // An exception from building or registering leaves the flag unset, so the next get() runs both
  // steps again from the start. The lambda must not call get() itself, since re-entering call_once
  // on the same flag can deadlock.
  std::call_once(once, [] {
    shader = makeShader();
    // Registered inside the once block so that repeated calls do not register it again. Looking
    // the shader up by kName relies on get() having run first.
    engine::render::Shader::registerShader(shader);
  });
  // Needs no lock, because call_once has made the finished pointer visible to this thread.
  return shader;
}

}  // namespace WaterSystem
