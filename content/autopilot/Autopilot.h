#pragma once
// A course-following pilot that drives the player's joystick like a person would: it looks
// at the course ahead, its craft's position and heading, and what floats on the water.
// `Good` rides the guide line and takes canisters; `Poor` weaves and misses them. Once the
// level's result is in, it presses the end screen's button like a player would.
#include <vector>

#include <glm/glm.hpp>

#include "content/course/CentreLine.h"
#include "engine/core/Component.h"

namespace engine::input {
class Joystick;
}
namespace engine::ui {
class Button;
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
  // A button a player could press now: active, interactable, and every canvas group above
  // it fully shown and interactable.
  static bool isShownButton(const engine::ui::Button& button);

  // [Units: s] a screen's button is pressed once it has been fully shown this long
  static constexpr float kPressAfterSeconds = 1.5f;

  void ONLevelEnd(bool isSuccess);

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  glm::vec3 chooseTarget(const glm::vec3& position, float speed);
  void pressShownButton();
  engine::Handle<engine::Component> watchedButton_;  // the shown button being waited on
  float watchedFor_ = 0.0f;                          // [Units: s] how long it has been shown
  bool watchedPressed_ = false;
  bool levelEnded_ = false;     // the result is in: the end screen's button may be pressed
  float lastDistance_ = -1.0f;  // [Units: m] along the lap at the last frame; < 0 before the first
  glm::vec3 lastPosition_{0.0f};
  std::vector<CourseProjection> guideStations_;  // the guide line on the course, worked out once
};

}  // namespace content
