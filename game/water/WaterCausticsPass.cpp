/*
 * Lays the caustics quad under the current camera and hands the sun's orientation to its material
 * just before the draw. The quad mesh is static, built on the first draw and shared by later ones,
 * so only its placement changes per camera.
 */
#include "game/water/WaterCausticsPass.h"

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"

namespace WaterSystem {

using namespace engine::render;

namespace {
constexpr PropertyId kMainLightDir = propertyId("_MainLightDir");
constexpr float kQuadSize = 1000.0f;  // [Units: m]
}  // namespace

std::shared_ptr<Mesh> WaterCausticsPass::m_mesh;

WaterCausticsPass::WaterCausticsPass() : RenderPass("WaterCausticsPass") {
  setReadsCameraDepth(true);
  setReadsCameraTarget(false);  // blended onto it, never sampled
}

std::shared_ptr<Mesh> WaterCausticsPass::GenerateCausticsMesh(float size) {
  const float h = size * 0.5f;
  auto mesh = std::make_shared<Mesh>();
  mesh->setPositions({{-h, 0.0f, -h}, {h, 0.0f, -h}, {-h, 0.0f, h}, {h, 0.0f, h}});
  // Both triangles wind so that edge one cross edge two points to +y, the quad's upper side.
  mesh->setIndices({0, 2, 1, 2, 3, 1});
  return mesh;
}

void WaterCausticsPass::execute(const CameraContext& context, CommandBuffer& commands) {
  // Leaves before beginSample, so the begin and end calls stay paired.
  if (context.camera.isPreview || !WaterCausticMaterial) return;
  commands.beginSample(m_WaterCaustics_Profile);
  const Light* sun = Light::sun(context.runtime);
  const glm::mat4 light =
      sun ? sun->transform().localToWorld()
          : engine::math::trs(glm::vec3(0.0f), engine::math::fromEuler(-45.0f, 45.0f, 0.0f),
                              glm::vec3(1.0f));
  WaterCausticMaterial->setMatrix(kMainLightDir, light);
  if (!m_mesh) m_mesh = GenerateCausticsMesh(kQuadSize);
  const glm::vec3 eye = context.camera.transform().position();
  // Height is dropped so the quad stays on y = 0: an eye at (120, 35, -40) gives (120, 0, -40),
  // covering x from -380 to 620.
  const glm::mat4 at =
      engine::math::trs(glm::vec3(eye.x, 0.0f, eye.z), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
  commands.drawMesh(m_mesh, at, WaterCausticMaterial, 0);
  commands.endSample(m_WaterCaustics_Profile);
}

}  // namespace WaterSystem
