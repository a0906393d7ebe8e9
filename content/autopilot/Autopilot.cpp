#include "content/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "game/race/NitrousOxide.h"

namespace content {

float Autopilot::steerToward(const glm::vec3& position, const glm::vec3& forward,
                             const glm::vec3& target, float fullLockDegrees) {
  glm::vec3 to = target - position;
  to.y = 0.0f;
  glm::vec3 f(forward.x, 0.0f, forward.z);
  if (glm::dot(to, to) < 1e-6f || glm::dot(f, f) < 1e-6f) return 0.0f;
  const float error = engine::math::signedAngle(f, to, engine::math::kUp);  // right positive
  return std::clamp(error / fullLockDegrees, -1.0f, 1.0f);
}

glm::vec3 Autopilot::chooseTarget(const glm::vec3& position, float speed) {
  // Search near where the craft was last frame; the whole lap only at the start.
  const CourseProjection here = lastDistance_ < 0.0f
                                    ? course.project(position)
                                    : course.project(position, lastDistance_, 40.0f);
  lastDistance_ = here.distance;
  const bool good = skill == PilotSkill::Good;
  const float look = good ? 12.0f + 0.8f * speed : 8.0f + 0.4f * speed;
  const float ahead = course.wrap(here.distance + look);
  const CourseStation s = course.at(ahead);
  // Keep well off the walls: a craft that touches one is thrown along it.
  const float safe = std::max(0.0f, 0.5f * s.width - 5.0f);
  float lateral = 0.0f;

  if (good) {
    bool chosen = false;
    // A canister in sight ahead, on the way: go for it.
    std::vector<Utilities::NitrousOxide*> canisters;
    runtime().findComponents(canisters);
    for (auto* can : canisters) {
      const CourseProjection at = course.project(can->transform().position(), here.distance, 80.0f);
      const float gap = course.aheadOf(here.distance, at.distance);
      if (gap > 3.0f && gap < 40.0f) {
        lateral = at.lateral;
        chosen = true;
        break;
      }
    }
    // Otherwise ride the guide line where there is one.
    if (!chosen)
      for (const glm::vec3& g : guideLine) {
        const CourseProjection at = course.project(g, ahead, 20.0f);
        if (std::abs(course.aheadOf(ahead, at.distance)) < 2.0f) {
          lateral = at.lateral;
          break;
        }
      }
  } else {
    // A poor line: weaving across the course, taking what it meets by chance.
    lateral = safe * std::sin(static_cast<float>(time().time) * 2.3f);
  }
  return course.pointAt(ahead, std::clamp(lateral, -safe, safe));
}

void Autopilot::onLateUpdate() {
  engine::SceneObject* c = craft.get();
  if (!c || !joystick || course.empty()) return;
  const glm::vec3 position = c->transform().position();
  const float dt = std::max(time().deltaTime, 1e-4f);
  const float speed = lastDistance_ < 0.0f ? 0.0f : glm::distance(position, lastPosition_) / dt;
  lastPosition_ = position;
  const glm::vec3 target = chooseTarget(position, speed);
  const float lock = skill == PilotSkill::Good ? 25.0f : 45.0f;
  joystick->setDriven(
      glm::vec2(steerToward(position, c->transform().forward(), target, lock), 0.0f));
}

}  // namespace content
