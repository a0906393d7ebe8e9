#pragma once
// Ranks the racers' records ten times a second by checkpoints passed, freezes the standings
// at the finish and shows the end-of-race standings panel.
#include <vector>

#include "engine/core/Component.h"
#include "game/race/PositionTrackerSO.h"

namespace engine::ui {
class CanvasGroup;
class Text;
class UiRect;
}  // namespace engine::ui

namespace Positioning {

class PositioningMaster : public engine::Component {
 public:
  std::vector<PositionTrackerSO*> racePositionTrackers;  // scene value: five records

  // Stable ascending insertion sort by checkpoints, then positions n..1 front to back.
  static void CheckRacePositions(std::vector<PositionTrackerSO*>& arr);

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart();
  void ONRaceEnded();
  void ONRaceEndStop();
  engine::Routine EndResultRoutine();

  std::vector<engine::ui::Text*> _nameTexts;
  float _nextCheck = 0.0f;
  bool _raceStarted = false;
  engine::ui::UiRect* _panelParent = nullptr;
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
};

}  // namespace Positioning
