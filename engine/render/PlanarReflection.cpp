#include "engine/render/PlanarReflection.h"

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace engine::render {

PlanarReflection* PlanarReflection::find(Runtime& runtime) {
  static thread_local std::vector<PlanarReflection*> all;  // asked every camera: no allocation
  all.clear();
  runtime.findComponents(all);
  for (PlanarReflection* p : all)
    if (p->enabled()) return p;
  return nullptr;
}

void PlanarReflection::onCreate() {
  auto& o = runtime().createObject("Reflection Camera", &object());
  view_ = &o.addComponent<Camera>();
  view_->setEnabled(false);  // drawn by the renderer for each camera, never on its own
}

bool PlanarReflection::servesCamera(const Camera& camera) const {
  return !camera.isPreview && (camera.cullingMask & receiverMask) != 0;
}

glm::mat4 PlanarReflection::mirror(float height) {
  glm::mat4 m(1.0f);
  m[1][1] = -1.0f;
  m[3][1] = 2.0f * height;
  return m;
}

glm::mat4 PlanarReflection::obliqueNearPlane(const glm::mat4& projection,
                                             const glm::vec4& viewPlane) {
  // The clip-space near plane is (row 3 + row 4) . v >= 0; row 3 becomes k * plane - row 4,
  // so that it reads k * plane . v >= 0. k puts the far plane (row 4 - row 3) through the
  // frustum corner q farthest on the kept side, whose clip w is 1.
  const auto sign = [](float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); };
  const glm::vec4 q =
      glm::inverse(projection) * glm::vec4(sign(viewPlane.x), sign(viewPlane.y), 1.0f, 1.0f);
  const float k = 2.0f / glm::dot(viewPlane, q);
  glm::mat4 p = projection;
  for (int i = 0; i < 4; ++i) p[i][2] = k * viewPlane[i] - projection[i][3];
  return p;
}

Camera* PlanarReflection::prepareView(const Camera& source) {
  if (!view_) return nullptr;
  Camera& v = *view_;
  const int divisor = std::max(resolutionDivisor, 1);
  v.pixelWidth = std::max(source.pixelWidth / divisor, 1);
  v.pixelHeight = std::max(source.pixelHeight / divisor, 1);
  v.fieldOfView = source.fieldOfView;
  v.nearClip = source.nearClip;
  v.farClip = source.farClip;
  v.depth = source.depth;
  v.cullingMask = source.cullingMask & cullingMask;
  const glm::mat4 m = mirror(planeHeight);
  const Transform& t = source.transform();
  const glm::vec3 eye = glm::vec3(m * glm::vec4(t.position(), 1.0f));
  const glm::vec3 forward = glm::vec3(m * glm::vec4(t.forward(), 0.0f));
  const glm::vec3 up = glm::vec3(m * glm::vec4(t.up(), 0.0f));
  v.transform().setPositionAndRotation(eye, math::lookRotation(forward, up));
  const glm::mat4 view = source.view() * m;
  v.customView = view;
  const glm::vec4 worldPlane(0.0f, 1.0f, 0.0f, -(planeHeight - std::max(clipOffset, 0.0f)));
  const glm::vec4 viewPlane = glm::transpose(glm::inverse(view)) * worldPlane;
  // An eye at or under the plane has nothing to mirror: an ordinary near plane then.
  const bool eyeAbove = t.position().y > planeHeight;
  v.customProjection =
      eyeAbove ? obliqueNearPlane(source.projection(), viewPlane) : source.projection();
  return &v;
}

}  // namespace engine::render
