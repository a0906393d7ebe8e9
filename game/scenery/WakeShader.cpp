#include "game/scenery/WakeShader.h"

#include <mutex>
#include <string>

#include "engine/render/Shader.h"
#include "game/water/WaveModel.h"

namespace Skerry {

namespace {

// Both passes place the ribbon alike. The drawn sea is flat between its grid's vertices, a
// chord under every crest and over every trough; the lift grows with distance, where the
// sea's cells are wider, so the foam stays over the drawn water.
const char* const kVertex = R"(
uniform float _WaterLevel;
uniform float _WakeLift;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec3 offset;
  vec3 normal;
  float crest;
  wrWaves(a_position.xz, wr_Time, offset, normal, crest);
  vec3 p = vec3(a_position.x, _WaterLevel, a_position.z) + offset;
  float lift = _WakeLift + a_position.y + 0.004 * length(p - wr_CameraPos);
  p += normal * lift;
  v_worldPos = p;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = wr_ViewProj * vec4(p, 1.0);
}
)";

// Foam across the ribbon: dense at the stern, soft at both edges, and broken into patches
// that open up as the line's colour fades with age (a value noise over the water, fixed in
// the world so the foam stays where it was churned).
const char* const kFoam = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
float wakeHash(vec2 cell) {
  uvec2 q = uvec2(ivec2(cell) + ivec2(65536));
  uint h = (q.x * 1597334677u) ^ (q.y * 3812015801u);
  h = (h ^ (h >> 16)) * 0x7feb352du;
  h ^= h >> 15;
  return float(h & 0xffffu) * (1.0 / 65535.0);
}
float wakeNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(wakeHash(i), wakeHash(i + vec2(1.0, 0.0)), f.x),
             mix(wakeHash(i + vec2(0.0, 1.0)), wakeHash(i + vec2(1.0, 1.0)), f.x), f.y);
}
float wakeFoam() {
  float noise = wakeNoise(v_worldPos.xz * 2.2);
  float fade = clamp(v_color.a, 0.0, 1.0);
  // Ragged edges that eat further into the ribbon as it ages; a speckled core.
  float edge = abs(v_uv.y * 2.0 - 1.0) + (noise - 0.5) * mix(1.3, 0.6, fade);
  float cover = 1.0 - smoothstep(0.55, 0.8, edge);
  cover *= smoothstep(0.12, 0.3, noise + 0.35 * fade);
  return cover * fade;
}
)";

const char* const kMainFragment = R"(
void main() {
  float a = wakeFoam();
  if (a <= 0.004) discard;
  vec3 c = v_color.rgb * (wr_AmbientSky * 0.5 + wr_SunColor * 0.75);
  fragColor = vec4(wrFog(c, v_worldPos), a);
}
)";

// The effects map: foam in red over its clear (0, 0.5, 0.5, 0.5); the normal offset in green
// and blue is left as it is.
const char* const kWaterFxFragment = R"(
void main() {
  float a = wakeFoam();
  if (a <= 0.004) discard;
  fragColor = vec4(1.0, 0.5, 0.5, a);
}
)";

std::shared_ptr<engine::render::Shader> makeShader() {
  using namespace engine::render;
  const std::string vertex = std::string(WaterSystem::WaveModel::glsl()) + kVertex;
  ShaderPass main;
  main.name = "Main";
  main.vertexSource = vertex;
  main.fragmentSource = std::string(kFoam) + kMainFragment;
  main.state.blend = BlendMode::Alpha;
  main.state.cull = CullMode::Off;
  main.state.depthWrite = false;
  ShaderPass fx;
  fx.name = "WaterFX";
  fx.tags["LightMode"] = WakeShader::kWaterFxLightMode;
  fx.vertexSource = vertex;
  fx.fragmentSource = std::string(kFoam) + kWaterFxFragment;
  fx.state.blend = BlendMode::Alpha;
  fx.state.cull = CullMode::Off;
  fx.state.depthTest = false;
  fx.state.depthWrite = false;
  auto shader = std::make_shared<Shader>(WakeShader::kName, std::vector<ShaderPass>{main, fx},
                                         RenderQueue::Transparent);
  shader->setDefaultFloat(WakeShader::WakeLift, 0.06f);
  shader->setDefaultFloat(WakeShader::WaterLevel, 0.0f);
  return shader;
}

}  // namespace

std::shared_ptr<engine::render::Shader> WakeShader::get() {
  static std::once_flag once;
  static std::shared_ptr<engine::render::Shader> shader;
  std::call_once(once, [] {
    shader = makeShader();
    engine::render::Shader::registerShader(shader);
  });
  return shader;
}

}  // namespace Skerry
