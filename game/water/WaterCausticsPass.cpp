#include "game/water/WaterCausticsPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/water/SeaDepthMap.h"
#include "game/water/WaterShader.h"

namespace WaterSystem {

using namespace engine::render;

namespace {
constexpr PropertyId kMainLightDir = propertyId("_MainLightDir");
constexpr PropertyId kBlendDistance = propertyId("_BlendDistance");
constexpr float kQuadSize = 1000.0f;  // [Units: m]
// The caustics shader's own test: a pixel whose map depth is more than this many blend
// distances, and this much more for the few metres between where the view ray meets the mean
// level and the scene point under it, is left alone.
constexpr float kGoneAtBlends = 4.0f;
constexpr float kNearMargin = 6.0f;  // [Units: m]
}  // namespace

float WaterCausticsPass::shallowsLimit(float blendDistance) {
  return kGoneAtBlends * std::max(blendDistance, 0.01f) + kNearMargin;
}

std::shared_ptr<Mesh> WaterCausticsPass::shallowsMesh(const Texture& map, const glm::vec4& rect,
                                                      float limit, int block) {
  const int w = map.width(), h = map.height();
  if (w <= 0 || h <= 0 || rect.z <= 0.0f || rect.w <= 0.0f) return nullptr;
  block = std::max(block, 1);
  // At or under this red byte a texel is shallow enough (one step up: the map's rounding).
  const int limitByte = int(std::ceil(limit / SeaDepthMap::kDepthScale * 255.0f)) + 1;
  const std::vector<uint8_t>& px = map.pixels();
  const auto shallowBlock = [&](int bx, int by) {
    for (int y = by * block; y < std::min((by + 1) * block, h); ++y)
      for (int x = bx * block; x < std::min((bx + 1) * block, w); ++x)
        if (px[(size_t(y) * size_t(w) + size_t(x)) * 4] <= limitByte) return true;
    return false;
  };
  // Blocks that meet share their corners exactly: no pixel on a seam is multiplied twice or
  // missed (merged runs would leave T-junctions with the rows beside them).
  const int blocksX = (w + block - 1) / block, blocksY = (h + block - 1) / block;
  const auto corner = [&](int bx, int by) {
    const float u = float(std::min(bx * block, w)) / float(w);
    const float v = float(std::min(by * block, h)) / float(h);
    return glm::vec3(rect.x + u * rect.z, 0.0f, rect.y + v * rect.w);
  };
  std::vector<glm::vec3> positions;
  std::vector<uint32_t> indices;
  for (int by = 0; by < blocksY; ++by)
    for (int bx = 0; bx < blocksX; ++bx) {
      if (!shallowBlock(bx, by)) continue;
      const auto base = uint32_t(positions.size());
      positions.insert(positions.end(), {corner(bx, by), corner(bx + 1, by), corner(bx, by + 1),
                                         corner(bx + 1, by + 1)});
      indices.insert(indices.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    }
  if (positions.empty()) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  mesh->setPositions(std::move(positions));
  mesh->setIndices(std::move(indices));
  return mesh;
}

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
  if (context.camera.isPreview || !WaterCausticMaterial) return;
  commands.beginSample(m_WaterCaustics_Profile);
  const Light* sun = Light::sun(context.runtime);
  const glm::mat4 light =
      sun ? sun->transform().localToWorld()
          : engine::math::trs(glm::vec3(0.0f), engine::math::fromEuler(-45.0f, 45.0f, 0.0f),
                              glm::vec3(1.0f));
  WaterCausticMaterial->setMatrix(kMainLightDir, light);
  if (!m_mesh) m_mesh = GenerateCausticsMesh(kQuadSize);
  const Renderer* renderer = onlyOverShallows ? Renderer::find(context.runtime) : nullptr;
  const std::shared_ptr<Texture> map =
      renderer ? renderer->globalTexture(WaterShader::WaterDepthMap) : nullptr;
  if (map) {
    const ShallowsKey key{map->id(), map->version(),
                          renderer->globalVector(WaterShader::WaterDepthRect),
                          shallowsLimit(WaterCausticMaterial->getFloat(kBlendDistance, 3.0f))};
    if (!(key == _shallowsKey)) {
      _shallowsKey = key;
      _shallows = shallowsMesh(*map, key.rect, key.limit);
    }
    if (_shallows) commands.drawMesh(_shallows, glm::mat4(1.0f), WaterCausticMaterial, 0);
    commands.endSample(m_WaterCaustics_Profile);
    return;
  }
  const glm::vec3 eye = context.camera.transform().position();
  const glm::mat4 at =
      engine::math::trs(glm::vec3(eye.x, 0.0f, eye.z), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
  commands.drawMesh(m_mesh, at, WaterCausticMaterial, 0);
  commands.endSample(m_WaterCaustics_Profile);
}

}  // namespace WaterSystem
