/*
 * Converts between world points and window pixels and picks the main camera. Both conversions go
 * through viewProjection(), so a custom view or projection changes them as well, and both use the
 * current pixelWidth and pixelHeight.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

glm::mat4 Camera::view() const {
  if (customView) return *customView;
  const Transform& t = transform();
  return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

glm::mat4 Camera::projection() const {
  if (customProjection) return *customProjection;
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

std::optional<glm::vec3> Camera::worldToScreen(const glm::vec3& world) const {
  const glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
  // With the default projection w is the distance along the view axis, so this rejects points at
  // or behind the camera and keeps the divide below from blowing up.
  if (clip.w <= 1e-6f) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return glm::vec3((ndc.x * 0.5f + 0.5f) * float(pixelWidth),
                   (1.0f - (ndc.y * 0.5f + 0.5f)) * float(pixelHeight), clip.w);
}

void Camera::screenToRay(const glm::vec2& pixel, glm::vec3& origin, glm::vec3& direction) const {
  const glm::mat4 inv = glm::inverse(viewProjection());
  const float x = pixel.x / float(pixelWidth) * 2.0f - 1.0f;
  // Undoes the y flip of worldToScreen: at a height of 720, pixel 0 gives 1 and pixel 720 gives
  // -1.
  const float y = 1.0f - pixel.y / float(pixelHeight) * 2.0f;
  glm::vec4 a = inv * glm::vec4(x, y, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(x, y, 1.0f, 1.0f);
  // The ray starts on the near plane, not at the camera's position.
  origin = glm::vec3(a) / a.w;
  direction = glm::normalize(glm::vec3(b) / b.w - origin);
}

Camera* Camera::main(Runtime& runtime) {
  Camera* best = nullptr;
  runtime.forEachComponent<Camera>([&best](Camera* c) {
    // On equal depth the camera visited later wins.
    if (c->enabled() && (!best || c->depth >= best->depth)) best = c;
  });
  return best;
}

}  // namespace engine
