#include "content/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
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
      for (const CourseProjection& at : guideStations_)
        if (std::abs(course.aheadOf(ahead, at.distance)) < 2.0f) {
          lateral = at.lateral;
          break;
        }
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

void Autopilot::pressShownButton() {
  // Only the end screens: a button shown before the result (a start button) is the race's.
  engine::ui::Button* shown = nullptr;
  if (levelEnded_) {
    std::vector<engine::ui::Button*> buttons;
    runtime().findComponents(buttons);
    for (auto* b : buttons)
      if (isShownButton(*b)) {
        shown = b;
        break;
      }
  }
  if (!shown) {
    watchedButton_ = nullptr;
    watchedFor_ = 0.0f;
    watchedPressed_ = false;
    return;
  }
  if (watchedButton_.get() != shown) {
    watchedButton_ = shown;
    watchedFor_ = 0.0f;
    watchedPressed_ = false;
  }
  watchedFor_ += time().deltaTime;
  if (!watchedPressed_ && watchedFor_ >= kPressAfterSeconds) {
    watchedPressed_ = true;
    shown->click();
  }
}

void Autopilot::ONLevelEnd(bool) {
  levelEnded_ = true;
}

void Autopilot::onStart() {
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this, &Autopilot::ONLevelEnd);
  guideStations_.clear();
  if (!course.empty())
    for (const glm::vec3& g : guideLine) guideStations_.push_back(course.project(g));
}

void Autopilot::onLateUpdate() {
  pressShownButton();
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
