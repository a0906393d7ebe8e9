#pragma once
// A mirror in the horizontal plane y = planeHeight (the sea), drawn for every camera that
// renders while the component is enabled on an active object.
//
// Before a camera draws (preview cameras, and cameras that draw none of `receiverMask`'s
// layers, excepted), the renderer draws the scene as seen
// in the mirror into a texture 1/resolutionDivisor of that camera's size, and the camera's
// shaders then read it by the sampler name `textureName` ("_PlanarReflectionTexture"
// unless changed). The texture is in the camera's screen space: sample it at the pixel's
// own screen position, gl_FragCoord.xy / wr_ScreenSize, nudged by the surface normal for
// ripples. Where no reflection was drawn this frame the sampler reads plain white, so a
// shader should read it only when its owner added a PlanarReflection (a keyword).
//
// What the mirrored view draws: the opaque stage, the sky and the transparent stage, of the
// layers in both the camera's and this component's `cullingMask` (clear the bit of the
// mirror's own surface, or it hides everything), everything under the plane cut away (an
// oblique near plane `clipOffset` below it), and the render features' passes for it (each
// feature decides: CameraContext::isReflection). No post-processing, no overlays: the view
// costs one extra scene draw at a fraction of the pixels, so it is for the highest quality
// level.
//
// The view is a disabled Camera on a child object "Reflection Camera": never the main
// camera, never drawn on its own. Its transform holds the mirrored eye and a rotation
// looking along the mirrored forward axis, and every before-camera listener of the renderer
// is told about it (Renderer::addBeforeCameraListener) before it draws, as for any camera.
// Only the first enabled PlanarReflection of the scene is drawn.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/PropertyId.h"

namespace engine {
class Camera;
}

namespace engine::render {

class PlanarReflection : public Component {
 public:
  float planeHeight = 0.0f;    // [Units: m] the mirror plane's world height
  float clipOffset = 0.05f;    // [Units: m] [Limit: >= 0] what lies this little under the
                               // plane still shows: no gap where a hull meets the water
  int resolutionDivisor = 2;   // [Limit: >= 1] 2: half the camera's width and height
  uint32_t cullingMask = ~0u;  // bit n set: the view draws layer n (the camera's mask too)
  // The layers whose shaders read the mirror (the sea's): a camera that draws none of them
  // gets no mirrored view, whose whole cost would buy nothing on screen.
  uint32_t receiverMask = ~0u;

  // Whether `camera` shows the mirror: not a preview, and it draws a layer that reads it.
  bool servesCamera(const Camera& camera) const;
  std::string textureName = "_PlanarReflectionTexture";

  // The first enabled one on an active object, or nullptr.
  static PlanarReflection* find(Runtime& runtime);

  // The mirrored view of `source`, placed and sized for it (null before the creation step).
  Camera* prepareView(const Camera& source);
  Camera* view() const { return view_; }
  PropertyId textureId() const { return propertyId(textureName); }

  // The reflection through the plane y = height.
  static glm::mat4 mirror(float height);
  // `projection` with its near plane moved onto `viewPlane` (view space, a x + b y + c z + d
  // >= 0 on the side that stays; the eye must be on the other side), the far plane tilted
  // to keep the frustum's far corner: depth stays in range, only what lies beyond the plane
  // is drawn.
  static glm::mat4 obliqueNearPlane(const glm::mat4& projection, const glm::vec4& viewPlane);

 protected:
  void onCreate() override;

 private:
  Camera* view_ = nullptr;
};

}  // namespace engine::render
