#pragma once
// A camera component: the renderer draws the scene from every enabled camera, the main one
// last; virtual cameras drive the main camera's placement and field of view.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;   // [Units: degrees, vertical] [Limit: 1..179]
  float nearClip = 0.3f;       // [Units: m] [Limit: > 0]
  float farClip = 2000.0f;     // [Units: m] [Limit: > nearClip]
  int depth = 0;               // cameras render in increasing depth; the highest is the main one
  bool isPreview = false;      // editor-style preview cameras (render features may skip them)
  uint32_t cullingMask = ~0u;  // bit n set: draws the renderers on objects of layer n

  // Pixel size of the target this camera renders into (set by the renderer each frame;
  // headless runs keep the default so that world-to-screen works in tests).
  int pixelWidth = 1280;
  int pixelHeight = 720;

  // When set, the view and projection the camera draws with instead of the ones its
  // transform and field of view give (a mirrored view: see PlanarReflection).
  std::optional<glm::mat4> customView;
  std::optional<glm::mat4> customProjection;

  float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.0f; }
  glm::mat4 view() const;        // left-handed: +x right, +y up, +z into the screen
  glm::mat4 projection() const;  // depth 0..1 is not assumed: OpenGL clip space
  glm::mat4 viewProjection() const { return projection() * view(); }

  // Window pixels with y down (0,0 top left); nullopt for points behind the camera.
  std::optional<glm::vec3> worldToScreen(const glm::vec3& world) const;
  // A ray from the camera through a window pixel (y down): origin and unit direction.
  void screenToRay(const glm::vec2& pixel, glm::vec3& origin, glm::vec3& direction) const;

  // The highest-depth enabled camera on an active object, if any.
  static Camera* main(Runtime& runtime);
};

}  // namespace engine
