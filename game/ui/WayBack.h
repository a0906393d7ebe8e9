#pragma once
// A way back to the course: during the race, holding R (or a pad's Y) for a second dims the
// screen, has the level put the craft back on the course (`placeBack`) and lifts the dimming
// again. Only the player's hold starts it.
#include <functional>

#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
}

namespace UI {

class WayBack : public engine::Component {
 public:
  static constexpr float kHoldSeconds = 1.0f;  // [Units: s]
  static constexpr float kFadeSeconds = 0.2f;  // [Units: s] each way

  std::function<void()> placeBack;              // set by the level
  engine::ui::CanvasGroup* curtain = nullptr;   // covers the screen while the craft moves

  int timesPlaced() const { return _placed; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  enum class Phase { Idle, Darkening, Lifting };
  void ONLevelStart() { _racing = true; }
  void ONRaceEnded() { _racing = false; }

  bool _racing = false;
  bool _waitForRelease = false;
  float _heldFor = 0.0f;  // [Units: s]
  Phase _phase = Phase::Idle;
  int _placed = 0;
};

}  // namespace UI
