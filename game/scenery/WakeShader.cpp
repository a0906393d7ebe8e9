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

// Foam across the ribbon: full in the middle, soft at both edges, broken into streaks that
// run along it.
const char* const kFoam = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
float wakeFoam() {
  float across = 1.0 - abs(v_uv.y * 2.0 - 1.0);
  float body = smoothstep(0.0, 0.45, across);
  float streaks = 0.78 + 0.22 * sin(v_worldPos.x * 2.3 + v_worldPos.z * 1.9 + v_uv.y * 9.0);
  return clamp(body * streaks * v_color.a, 0.0, 1.0);
}
)";

const char* const kMainFragment = R"(
void main() {
  float a = wakeFoam();
  if (a <= 0.004) discard;
  vec3 c = v_color.rgb * (wr_AmbientSky * 0.55 + wr_SunColor * 0.6);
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
