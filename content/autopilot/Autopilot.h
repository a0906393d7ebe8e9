#pragma once
// A pilot that drives the player's joystick like a person would. `Good` and `Poor` follow the
// course: they look at the course ahead, their craft's position and heading, and what floats
// on the water; `Good` rides the guide line and takes canisters, `Poor` weaves and misses
// them. `Random` steers like a careless new player, holding whatever it grabbed for a while,
// sometimes turning right round, for the whole race: the stress test of the walls and the
// lap rules. It knows which way the race goes, though: after a while going the wrong way it
// notices and turns back. Once the level's result is in, every pilot presses the end screen's
// button the way a player would: only once the button has arrived on screen.
#include <vector>

#include <glm/glm.hpp>

#include "content/autopilot/GuideStations.h"
#include "content/course/CentreLine.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/ui/ScreenRect.h"

namespace engine::input {
class Joystick;
}
namespace engine::ui {
class Button;
class UiSystem;
}  // namespace engine::ui
namespace Utilities {
class NitrousOxide;
}

namespace content {

enum class PilotSkill { Good, Poor, Random };

class Autopilot : public engine::Component {
 public:
  PilotSkill skill = PilotSkill::Good;
  CentreLine course;
  std::vector<glm::vec3> guideLine;  // the line drawn on the water, in driving order
  engine::ObjectHandle craft;
  engine::input::Joystick* joystick = nullptr;
  // [Limit: 0..1] a shaky hand: the course-following pilots' stick is off by up to this much
  // each frame, drawn from the pilot's own generator (0: steady, and no draw at all)
  float steeringNoise = 0.0f;

  // The joystick value toward a target point for a craft at `position` facing `forward`.
  static float steerToward(const glm::vec3& position, const glm::vec3& forward,
                           const glm::vec3& target, float fullLockDegrees);
  // A button a player could press now: active, interactable, and every canvas group above
  // it fully shown and interactable.
  static bool isShownButton(const engine::ui::Button& button);

  // [Units: s] an end-screen button is pressed once it has sat still, fully on screen and
  // fully shown, this long: it has arrived, and a person has seen it
  static constexpr float kPressAfterStillSeconds = 0.4f;
  // [Units: window px] a rectangle that moved or grew by less than this in a frame is still
  static constexpr float kStillPixels = 0.05f;

  // The random pilot's habits. [Units: s] how long it holds one stick position
  static constexpr float kHoldMinSeconds = 0.2f;
  static constexpr float kHoldMaxSeconds = 2.0f;
  static constexpr float kFullLockMaxSeconds = 1.0f;
  // [Units: s] a turn right round gives up after this long (held against a wall)
  static constexpr float kTurnRoundMaxSeconds = 4.0f;
  // [Units: s] how long it goes the wrong way before it notices, drawn afresh each time
  static constexpr float kNoticeMinSeconds = 1.0f;
  static constexpr float kNoticeMaxSeconds = 3.0f;

  void ONLevelEnd(bool isSuccess);

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  glm::vec3 chooseTarget(const glm::vec3& position, float speed);
  float steerRandomly(const glm::vec3& position, const glm::vec3& forward);
  void startTurn(float side, bool backOnCourse);
  void pressArrivedButton();
  void forgetWatchedButton();

  engine::Handle<engine::Component> watchedButton_;  // the button being watched as it arrives
  engine::ui::ScreenRect watchedRect_;               // where it was last frame
  float stillFor_ = 0.0f;                            // [Units: s] how long it has not moved
  bool pressed_ = false;                             // the watched button has been pressed
  bool levelEnded_ = false;     // the result is in: the end screen's button may be pressed
  float lastDistance_ = -1.0f;  // [Units: m] along the lap at the last frame; < 0 before the first
  glm::vec3 lastPosition_{0.0f};
  GuideStations guideStations_;  // the guide line on the course, worked out once
  // The canisters' spots with their distances to the course's segments, worked out when a
  // canister first stands there (they stand still between pick-ups).
  // Its projection is kept with the window it was searched in: the craft crosses a segment
  // every few frames, and until then the search would find the same.
  struct CanisterSpot {
    glm::vec3 position;
    std::vector<float> segments;
    CentreLine::Window window{0, -1};  // none searched yet
    CourseProjection projection;
  };
  std::vector<CanisterSpot> canisterSpots_;
  CanisterSpot& spotAt(const glm::vec3& position);
  std::vector<Utilities::NitrousOxide*> canisters_;  // this frame's, kept for its capacity

  // The random pilot: its own generator, seeded from the game's, so the same seed gives the
  // same steering whatever the rest of the game draws during the race.
  engine::Random random_;
  float stick_ = 0.0f;     // [-1, 1] the value being held
  float holdLeft_ = 0.0f;  // [Units: s] until the next grab
  enum class Turn { None, RightRound, BackOnCourse };
  Turn turn_ = Turn::None;      // holding full lock until the craft faces round or on course
  float turnedDegrees_ = 0.0f;  // [Units: deg] since the turn began
  glm::vec3 lastForward_{0.0f};
  float wrongWayFor_ = 0.0f;  // [Units: s] facing against the course
  float noticeAfter_ = 0.0f;  // [Units: s] when it will notice
};

}  // namespace content
