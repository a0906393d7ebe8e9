#pragma once
// The lap display: counts the player's crossings of the lap line and ends the race after
// the last lap.
#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace UI {

class LapCounter : public engine::Component {
 public:
  int totalLapCount = 2;  // scene value: laps of the race

  int currentLap() const { return _currentLap; }

 protected:
  void onStart() override;

 private:
  void ONLevelStart();
  void ONLapPointPassed();
  void ShowLap();

  engine::ui::Text* _lapCountText = nullptr;
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
  int _currentLap = 1;
};

}  // namespace UI
