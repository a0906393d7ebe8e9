#pragma once
// Caustics over the opaque scene: one 1000 x 1000 m horizontal quad at height 0 under the
// camera, drawn with the caustics material (multiplied onto the picture in normal use). The
// material's shader finds what lies under each pixel from the camera's depth, so the pass
// asks the renderer for it.
//
// The shader leaves every pixel over deep water as it is, but under software GL it still
// costs its full price there: the open sea is most of the screen. So when the renderer holds
// the sea floor's depth map, the multiply is drawn only over its shallows, the same pixels
// changed for a fraction of the work.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/RenderPass.h"

namespace engine::render {
class Material;
class Mesh;
class Texture;
}  // namespace engine::render

namespace WaterSystem {

class WaterCausticsPass : public engine::render::RenderPass {
 public:
  static constexpr const char* k_RenderWaterCausticsTag = "Render Water Caustics";

  WaterCausticsPass();

  // Set by the feature's creation step; empty until then (the pass then draws nothing).
  std::shared_ptr<engine::render::Material> WaterCausticMaterial;

  // The multiply only over the shallows (when the renderer holds a depth map); else, and for
  // the debug view (which shows every pixel the quad covers), the whole quad. Set by the
  // feature's creation step.
  bool onlyOverShallows = true;

  // Nothing for preview cameras. Otherwise the sun's matrix goes to the material as
  // "_MainLightDir" (the scene's sun light, or a sun at Euler angles (-45, 45, 0) without
  // one) and the quad is drawn at (camera x, 0, camera z).
  void execute(const engine::render::CameraContext& context,
               engine::render::CommandBuffer& commands) override;

  // A horizontal square of side `size` centred on the origin at height 0: vertices
  // (-s/2, 0, -s/2), (s/2, 0, -s/2), (-s/2, 0, s/2), (s/2, 0, s/2), triangles 0 2 1 and 2 3 1.
  static std::shared_ptr<engine::render::Mesh> GenerateCausticsMesh(float size);
  // The quad every caustics pass draws (made on first use), or null before.
  static const std::shared_ptr<engine::render::Mesh>& sharedMesh() { return m_mesh; }

  // [Units: m] How deep the floor under a pixel may lie on the depth map for the caustics
  // shader to look further (deeper, it leaves the pixel alone at once), with the material's
  // "_BlendDistance" `blendDistance`.
  static float shallowsLimit(float blendDistance);
  // Squares at height 0 over the texels of `map` (a SeaDepthMap: red 1 is its kDepthScale,
  // row 0 at the rectangle's min z) over `rect` (min x, min z, size x, size z) whose floor
  // lies at most `limit` m down: every block of `block` x `block` texels holding one, none
  // overlapping another (the multiply would darken twice there). Null when there is none.
  static std::shared_ptr<engine::render::Mesh> shallowsMesh(const engine::render::Texture& map,
                                                            const glm::vec4& rect, float limit,
                                                            int block = 4);

 private:
  std::string m_WaterCaustics_Profile = k_RenderWaterCausticsTag;
  static std::shared_ptr<engine::render::Mesh> m_mesh;

  // The shallows of the depth map last seen, rebuilt when the map, its rectangle or the limit
  // changes.
  struct ShallowsKey {
    uint64_t texture = 0, version = 0;
    glm::vec4 rect{0.0f};
    float limit = 0.0f;
    bool operator==(const ShallowsKey&) const = default;
  };
  ShallowsKey _shallowsKey;
  std::shared_ptr<engine::render::Mesh> _shallows;
};

}  // namespace WaterSystem
