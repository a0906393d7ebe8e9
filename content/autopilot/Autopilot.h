#pragma once
// A course-following pilot that drives the player's joystick like a person would: it looks
// at the course ahead, its craft's position and heading, and what floats on the water.
// `Good` rides the guide line and takes canisters; `Poor` weaves and misses them.
#include <vector>

#include <glm/glm.hpp>

#include "content/course/CentreLine.h"
#include "engine/core/Component.h"

namespace engine::input {
class Joystick;
}

namespace content {

enum class PilotSkill { Good, Poor };

class Autopilot : public engine::Component {
 public:
  PilotSkill skill = PilotSkill::Good;
  CentreLine course;
  std::vector<glm::vec3> guideLine;  // the line drawn on the water, in driving order
  engine::ObjectHandle craft;
  engine::input::Joystick* joystick = nullptr;

  // The joystick value toward a target point for a craft at `position` facing `forward`.
  static float steerToward(const glm::vec3& position, const glm::vec3& forward,
                           const glm::vec3& target, float fullLockDegrees);

 protected:
  void onLateUpdate() override;

 private:
  glm::vec3 chooseTarget(const glm::vec3& position, float speed);
  float lastDistance_ = -1.0f;  // [Units: m] along the lap at the last frame; < 0 before the first
  glm::vec3 lastPosition_{0.0f};
};

}  // namespace content
