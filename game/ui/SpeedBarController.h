#pragma once
// The speed bar at the bottom centre: a horizontal bar and a number from 0 at rest to 135 at
// the player's top speed, refreshed ten times a second during the race, hidden at the finish.
#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace Positioning {
struct PositionTrackerSO;
}

namespace UI {

class SpeedBarController : public engine::Component {
 public:
  static constexpr float kTopReading = 135.0f;   // the number shown at top speed
  static constexpr float kCheckInterval = 0.1f;  // [Units: s] between two refreshes
  static constexpr float kSetUpDelay = 0.5f;     // [Units: s] after the level's first frame

  Positioning::PositionTrackerSO* playerPositionTracker = nullptr;  // scene value

  void SetVariables();
  void SetSpeedBarFill();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart();
  void ONRaceEnded();
  void FindParts();

  engine::ui::Image* _speedBar = nullptr;
  float _maxSpeed = 0.0f;  // [Units: m/s]
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
  bool _canTrackSpeed = false;
  engine::ui::Text* _speedText = nullptr;
  float _nextSpeedCheck = 0.0f;  // [Units: s] game time
  bool _setUp = false;
};

}  // namespace UI
