#pragma once
// How deep the sea floor lies under the mean sea, seen from above, as a texture the sea's
// shader (its colour by depth) and the caustics read. There is no floor mesh: the depth
// follows the land, shallow at its edge and falling away to the open sea over a shelf.
//
// The texture's red channel is depth / kDepthScale (1: kDepthScale or deeper; 0 on land),
// row 0 (texture v = 0) at the rectangle's min z, column 0 at its min x. Shaders look it up
// at uv = (world xz - rect.xy) / rect.zw with the global vector "_WaterDepthRect" = (min x,
// min z, size x, size z) and the global texture "_WaterDepthMap"; beyond the rectangle the
// edge texels repeat (so make it reach the open sea on every side).
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {
class Texture;
}

namespace WaterSystem {

struct SeaDepthProfile {
  float shoreDepth = 0.4f;   // [Units: m] [Limit: >= 0] at the water's edge
  float openDepth = 40.0f;   // [Units: m] [Limit: >= shoreDepth] past the shelf
  float shelfWidth = 50.0f;  // [Units: m] [Limit: > 0] from the edge to the open sea
};

class SeaDepthMap {
 public:
  static constexpr float kDepthScale = 40.0f;  // [Units: m] red 1 stands for this depth

  std::shared_ptr<engine::render::Texture> texture;
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // [Units: m] min x, min z, size x, size z

  // The map of [min, max] (x, z) with land given as convex polygons (corners (x, z) in either
  // winding), texels about `texelSize` wide and at most `maxTexels` along a side.
  static SeaDepthMap build(glm::vec2 min, glm::vec2 max,
                           std::span<const std::vector<glm::vec2>> land,
                           const SeaDepthProfile& profile = {}, float texelSize = 2.0f,
                           int maxTexels = 512);

  // The floor's depth `distance` metres out from the nearest land (0 on land).
  static float depthAt(float distance, const SeaDepthProfile& profile);
  // The depth the map holds at world (x, z), to its 8-bit step, as the shader reads it
  // between texel centres.
  float sample(glm::vec2 xz) const;
};

}  // namespace WaterSystem
