#include "content/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"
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

Autopilot::CanisterSpot& Autopilot::spotAt(const glm::vec3& position) {
  constexpr size_t kSpotsKept = 16;  // far above a course's canister spots
  for (CanisterSpot& spot : canisterSpots_)
    if (spot.position == position) return spot;
  if (canisterSpots_.size() >= kSpotsKept) canisterSpots_.erase(canisterSpots_.begin());
  CanisterSpot& spot = canisterSpots_.emplace_back();
  spot.position = position;
  course.segmentDistances(position, spot.segments);
  return spot;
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
    canisters_.clear();
    runtime().findComponents(canisters_);
    const CentreLine::Window window = course.searchWindow(here.distance, 80.0f);
    for (auto* can : canisters_) {
      CanisterSpot& spot = spotAt(can->transform().position());
      if (!(spot.window == window)) {
        spot.projection = course.project(spot.position, window, spot.segments);
        spot.window = window;
      }
      const CourseProjection& at = spot.projection;
      const float gap = course.aheadOf(here.distance, at.distance);
      if (gap > 3.0f && gap < 40.0f) {
        lateral = at.lateral;
        chosen = true;
        break;
      }
    }
    // Otherwise ride the guide line where there is one.
    if (!chosen)
      if (const CourseProjection* at = guideStations_.ahead(course, ahead)) lateral = at->lateral;
  } else {
    // A poor line: weaving from wall to wall, taking what it meets by chance.
    const float wide = std::max(0.0f, 0.5f * s.width - 1.5f);
    lateral = wide * std::sin(static_cast<float>(time().time) * 2.3f);
    return course.pointAt(ahead, lateral);
  }
  return course.pointAt(ahead, std::clamp(lateral, -safe, safe));
}

bool Autopilot::isShownButton(const engine::ui::Button& button) {
  if (!button.isActiveAndEnabled() || !button.interactable) return false;
  for (const engine::SceneObject* o = &button.object(); o; o = o->parent()) {
    const auto* group = o->getComponent<engine::ui::CanvasGroup>();
    if (group && group->enabled() && (group->alpha < 0.999f || !group->interactable)) return false;
  }
  return true;
}

void Autopilot::forgetWatchedButton() {
  watchedButton_ = nullptr;
  stillFor_ = 0.0f;
  pressed_ = false;
}

void Autopilot::pressArrivedButton() {
  // Only the end screens: a button shown before the result (a start button) is the race's.
  if (!levelEnded_) return;
  auto& ui = engine::ui::UiSystem::of(runtime());
  // Enter presses the button with the focus (the screens hand it over as the button
  // arrives); with no focus, a person clicks the button they see.
  engine::ui::Button* button = ui.focused();
  const bool byMouse = !button || !ui.canClick(*button) || !isShownButton(*button);
  if (byMouse) {
    button = nullptr;
    std::vector<engine::ui::Button*> buttons;
    runtime().findComponents(buttons);
    for (auto* b : buttons)
      if (isShownButton(*b) && ui.canClick(*b)) {
        button = b;
        break;
      }
  }
  const engine::ui::UiElement* element = nullptr;
  if (button)
    for (const engine::ui::UiElement& e : ui.elements())
      if (e.object == &button->object()) element = &e;
  if (!element) {
    forgetWatchedButton();
    return;
  }
  const engine::ui::ScreenRect rect = element->frame.screenRect();
  if (watchedButton_.get() != button) {
    forgetWatchedButton();
    watchedButton_ = button;
    watchedRect_ = rect;
    return;
  }
  const float moved = std::max(
      {std::abs(rect.x - watchedRect_.x), std::abs(rect.y - watchedRect_.y),
       std::abs(rect.width - watchedRect_.width), std::abs(rect.height - watchedRect_.height)});
  watchedRect_ = rect;
  // Sliding, growing, fading in, partly off the window or under something else: not yet.
  const glm::vec2 window(engine::input::Input::of(runtime()).windowSize());
  const bool onScreen = rect.width > 0.0f && rect.height > 0.0f && rect.x >= 0.0f &&
                        rect.y >= 0.0f && rect.x + rect.width <= window.x &&
                        rect.y + rect.height <= window.y;
  const bool shown = onScreen && element->alpha >= 0.999f && element->interactable &&
                     (!byMouse || ui.buttonAt(rect.centre()) == button);
  if (moved > kStillPixels || !shown) {
    stillFor_ = 0.0f;
    return;
  }
  stillFor_ += time().deltaTime;
  if (pressed_ || stillFor_ < kPressAfterStillSeconds) return;
  pressed_ = true;
  // Through the UI's own input, as the key or the mouse would come in.
  engine::ui::UiInput in;
  in.pointerPosition = rect.centre();
  if (byMouse) {
    in.pointerDown = true;
    ui.route(in);
    in.pointerDown = false;
    in.pointerUp = true;
  } else {
    in.confirm = true;
  }
  ui.route(in);
}

void Autopilot::startTurn(float side, bool backOnCourse) {
  turn_ = backOnCourse ? Turn::BackOnCourse : Turn::RightRound;
  turnedDegrees_ = 0.0f;
  stick_ = side;
  holdLeft_ = kTurnRoundMaxSeconds;
}

float Autopilot::steerRandomly(const glm::vec3& position, const glm::vec3& forward) {
  const float dt = time().deltaTime;
  const glm::vec3 level(forward.x, 0.0f, forward.z);
  if (glm::dot(lastForward_, lastForward_) > 1e-6f && glm::dot(level, level) > 1e-6f)
    turnedDegrees_ += engine::math::signedAngle(lastForward_, level, engine::math::kUp);
  lastForward_ = level;
  // Which way the course runs here, and whether the craft faces against it.
  const CourseProjection here = lastDistance_ < 0.0f
                                    ? course.project(position)
                                    : course.project(position, lastDistance_, 40.0f);
  lastDistance_ = here.distance;
  const CourseStation station = course.at(here.distance);
  const float length = glm::length(level);
  const float facing = length > 1e-6f ? glm::dot(level / length, station.tangent) : 1.0f;
  wrongWayFor_ = facing < -0.3f ? wrongWayFor_ + dt : 0.0f;

  holdLeft_ -= dt;
  if (turn_ == Turn::RightRound && std::abs(turnedDegrees_) >= 180.0f) holdLeft_ = 0.0f;
  if (turn_ == Turn::BackOnCourse && facing > 0.7f) holdLeft_ = 0.0f;
  if (turn_ != Turn::BackOnCourse && wrongWayFor_ >= noticeAfter_) {
    // The wrong way for a while: turn back, away from the nearer wall (turning into it
    // only slides the craft along it).
    const glm::vec3 toCentre = station.left * (here.lateral > 0.0f ? -1.0f : 1.0f);
    const glm::vec3 right(level.z, 0.0f, -level.x);
    startTurn(glm::dot(right, toCentre) >= 0.0f ? 1.0f : -1.0f, true);
    noticeAfter_ = random_.range(kNoticeMinSeconds, kNoticeMaxSeconds);
    return stick_;
  }
  if (holdLeft_ > 0.0f) return stick_;
  // A new grab at the stick: full lock, part of the way, or hands off.
  turn_ = Turn::None;
  holdLeft_ = random_.range(kHoldMinSeconds, kHoldMaxSeconds);
  const float side = random_.value() < 0.5f ? -1.0f : 1.0f;
  const float kind = random_.value();
  if (kind < 0.1f) {
    startTurn(side, false);  // right round, to face back the way it came
  } else if (kind < 0.4f) {
    stick_ = side;  // jammed over, but not for long: a second of it is most of a U-turn
    holdLeft_ = std::min(holdLeft_, kFullLockMaxSeconds);
  } else if (kind < 0.7f) {
    stick_ = random_.range(-1.0f, 1.0f);
  } else {
    stick_ = 0.0f;
  }
  return stick_;
}

void Autopilot::ONLevelEnd(bool) {
  levelEnded_ = true;
}

void Autopilot::onStart() {
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this, &Autopilot::ONLevelEnd);
  guideStations_.build(course, guideLine);
  // One draw, and only for this pilot: the course-following pilots leave the game's
  // sequence as it was.
  if (skill == PilotSkill::Random) {
    random_.seed(engine::globalRandom().nextUInt());
    noticeAfter_ = random_.range(kNoticeMinSeconds, kNoticeMaxSeconds);
  } else if (steeringNoise > 0.0f) {
    random_.seed(engine::globalRandom().nextUInt());
  }
}

void Autopilot::onLateUpdate() {
  pressArrivedButton();
  engine::SceneObject* c = craft.get();
  if (!c || !joystick || course.empty()) return;
  if (skill == PilotSkill::Random) {
    joystick->setDriven(
        glm::vec2(steerRandomly(c->transform().position(), c->transform().forward()), 0.0f));
    return;
  }
  const glm::vec3 position = c->transform().position();
  const float dt = std::max(time().deltaTime, 1e-4f);
  const float speed = lastDistance_ < 0.0f ? 0.0f : glm::distance(position, lastPosition_) / dt;
  lastPosition_ = position;
  const glm::vec3 target = chooseTarget(position, speed);
  const float lock = skill == PilotSkill::Good ? 25.0f : 45.0f;
  float stick = steerToward(position, c->transform().forward(), target, lock);
  if (steeringNoise > 0.0f)
    stick = std::clamp(stick + random_.range(-steeringNoise, steeringNoise), -1.0f, 1.0f);
  joystick->setDriven(glm::vec2(stick, 0.0f));
}

}  // namespace content
