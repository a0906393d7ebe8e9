/*
 * Holds the GLSL of a single pass that darkens the sea floor between caustic lines, and registers
 * it with its default properties. The vertex stage hands on the quad's world position; the
 * fragment stage turns it into one grey factor, running the cheap rejections first and the depth
 * and pattern reads last. Blending then multiplies that factor onto the picture already drawn, so
 * the pass has to come after the scene it shades.
 */
#include "content/water/CausticsShader.h"

#include <memory>

#include "engine/render/Shader.h"

namespace content {

namespace {

// v_quad is the world position on the quad, not on the scene behind it; the early map and distance
// tests use it before the depth texture is read.
const char* const kVertex = R"(
out vec3 v_quad;
void main() {
  vec4 p = wrModelMatrix() * vec4(a_position, 1.0);
  v_quad = p.xyz;
  gl_Position = wr_ViewProj * p;
}
)";

// With a blend distance of 3 m the pattern is gone at 12 m of water, and the first fetch drops
// pixels where the map says over 4 * 3 + 6 = 18 m. At 3 m deep, close by, r = 1 and the strength
// is 0.5, so the factor between lines is 1 - 0.5 * 0.45 = 0.775, and 1 on a line. Taking the
// smaller of two layers keeps a line only where both are bright; the second one's 1.31 scale and
// offset stop them from coinciding. mapUv marks "outside" with -1, so testing x is enough.
const char* const kFragment = R"(
in vec3 v_quad;  // where the view ray meets the water's mean level
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CausticMap;
uniform sampler2D _WaterDepthMap;
uniform vec4 _WaterDepthRect;  // min x, min z, size x, size z of the depth map in the world
uniform mat4 _MainLightDir;
uniform float _Size;
uniform float _BlendDistance;
const float kMapDepth = 40.0;           // [m] the depth map's r = 1
const float kShore = 0.6;               // [m] water this deep has the full pattern
const float kAboveWater = 0.5;          // [m] from here up (wave crests, hulls) it fades...
const float kAboveWaterGone = 1.2;      // [m] ...and is gone
const vec2 kFade = vec2(50.0, 200.0);   // [m] fades out with distance between these
// "_Size" tiles per metre make 4 m tiles at 0.25, cells under a metre: too fine to read
// from a chase camera over water seen at a grazing angle. The pattern is drawn this much
// larger.
const float kPatternScale = 0.35;
const vec2 kDriftA = vec2(0.021, 0.013);  // [tiles/s] the two layers drift apart slowly
const vec2 kDriftB = vec2(-0.016, 0.019);
const float kShade = 0.45;              // between the lines at full strength: this much darker
// The pattern is gone at 4 blend distances of water. The scene point under a pixel lies a
// few metres from where its view ray meets the mean level (waves, a grazing view): where
// the map there says this much deeper still, the pixel is left alone at once.
const float kGoneAt = 4.0;
const float kNearMargin = 6.0;  // [m]

// The map's uv of world (x, z), or -1 outside it (or without a map).
vec2 mapUv(vec2 xz) {
  if (_WaterDepthRect.z <= 0.0 || _WaterDepthRect.w <= 0.0) return vec2(-1.0);
  vec2 m = (xz - _WaterDepthRect.xy) / _WaterDepthRect.zw;
  return any(lessThan(m, vec2(0.0))) || any(greaterThan(m, vec2(1.0))) ? vec2(-1.0) : m;
}

float strengthAt(vec3 p, float dist, float blend) {
  vec2 m = mapUv(p.xz);
  if (m.x < 0.0) return 0.0;
  // The floor seen through the water, or the sea's own surface over it: the deeper of the
  // two says how much light gets down.
  float depth = max(-p.y, texture(_WaterDepthMap, m).r * kMapDepth);
  float r = depth / blend;
  float s = smoothstep(0.0, kShore, depth) / (1.0 + r * r);
  s *= 1.0 - smoothstep(0.5 * kGoneAt * blend, kGoneAt * blend, depth);
  s *= 1.0 - smoothstep(kAboveWater, kAboveWaterGone, p.y);
  return s * (1.0 - smoothstep(kFade.x, kFade.y, dist));
}

// The multiply factor: 1 leaves the pixel as it is.
float causticFactor() {
  float blend = max(_BlendDistance, 0.01);
  // Most of the screen is open sea: one unfiltered fetch decides.
  vec2 near = mapUv(v_quad.xz);
  if (near.x < 0.0) return 1.0;
  ivec2 size = textureSize(_WaterDepthMap, 0);
  ivec2 texel = min(ivec2(near * vec2(size)), size - 1);
  if (texelFetch(_WaterDepthMap, texel, 0).r * kMapDepth > kGoneAt * blend + kNearMargin)
    return 1.0;
  if (length(v_quad - wr_CameraPos) > 1.5 * kFade.y) return 1.0;
  vec2 uv = gl_FragCoord.xy / wr_ScreenSize;
  float d = texture(_CameraDepthTexture, uv).r;
  if (d >= 1.0) return 1.0;
  vec4 h = wr_InvViewProj * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
  vec3 p = h.xyz / h.w;
  float s = strengthAt(p, length(p - wr_CameraPos), blend);
  if (s * kShade <= 0.5 / 255.0) return 1.0;  // would not change an 8-bit pixel
  // Across the sun's beam: the light's own x and y axes.
  vec2 q = vec2(dot(p, _MainLightDir[0].xyz), dot(p, _MainLightDir[1].xyz)) *
           (_Size * kPatternScale);
  float a = texture(_CausticMap, q + kDriftA * wr_Time).r;
  float b = texture(_CausticMap, q * 1.31 + vec2(0.37, 0.61) + kDriftB * wr_Time).r;
  // 1 on the bright lines, 0 on the grey between them.
  float lines = clamp(min(a, b) * 2.0 - 1.0, 0.0, 1.0);
  return clamp(1.0 - s * kShade * (1.0 - lines), 0.0, 1.0);
}

void main() {
  float factor = causticFactor();
#ifndef _DEBUG
  if (factor >= 1.0) discard;  // a multiply by one: no blend to pay for
#endif
  fragColor = vec4(vec3(factor), 1.0);
}
)";

}  // namespace

void registerCausticsShader() {
  using namespace engine::render;
  ShaderPass pass;
  pass.name = "Caustics";
  pass.vertexSource = kVertex;
  pass.fragmentSource = kFragment;
  // The blend factors are read from the two properties set below, so a material can override them,
  // for instance to show the factor itself.
  pass.state.blendFromMaterial = true;
  pass.state.cull = CullMode::Off;  // seen from above and, for a camera under 0, from below
  pass.state.depthTest = false;     // the depth texture decides, not the quad's own depth
  pass.state.depthWrite = false;
  auto shader = std::make_shared<Shader>("Hidden/Skerry/Caustics", std::vector<ShaderPass>{pass},
                                         RenderQueue::Transparent);
  MaterialProperty blend;
  blend.type = PropertyType::Int;
  // Source times destination colour plus destination times zero: a factor of 0.775 over a pixel of
  // 200 leaves 155.
  blend.integer = int(BlendFactor::DstColor);
  shader->setDefault(propertyId("_SrcBlend"), blend);
  blend.integer = int(BlendFactor::Zero);
  shader->setDefault(propertyId("_DstBlend"), blend);
  // The shader scales this by 0.35: 0.0875 tiles per metre, a tile about 11.4 m wide.
  shader->setDefaultFloat(propertyId("_Size"), 0.25f);
  shader->setDefaultFloat(propertyId("_BlendDistance"), 3.0f);
  Shader::registerShader(std::move(shader));
}

}  // namespace content
