#pragma once
// Ranks the racers' records ten times a second, freezes the standings at the player's finish
// and shows the end-of-race standings panel. A racer who has finished ranks ahead of every
// racer still on the course, finishers in the order they finished; the others rank by
// checkpoints passed in course order.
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

  // Stable ascending insertion sort (the last record is the leader), then positions n..1
  // front to back. Records level with each other keep their order from the last ranking.
  static void CheckRacePositions(std::vector<PositionTrackerSO*>& arr);
  // True when `a` is strictly ahead of `b`.
  static bool Ahead(const PositionTrackerSO& a, const PositionTrackerSO& b);

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart();
  void ONRaceEnded();
  void ONRaceEndStop();
  engine::Routine EndResultRoutine();

  std::vector<engine::ui::Text*> _nameTexts;
  // Each row's race time and gap to the winner (the row's children 3 and 4).
  std::vector<engine::ui::Text*> _timeTexts;
  std::vector<engine::ui::Text*> _gapTexts;
  // [Units: s] each position's finish time as the standings froze (position 1 first; < 0:
  // still on the course then): a rival finishing later keeps the "--" its place stood with.
  std::vector<float> _frozenTimes;
  float _nextCheck = 0.0f;
  bool _raceStarted = false;
  // One last ranking in the frame after the finish, once every racer's own handler of the
  // finish has recorded it, and then the standings stand.
  bool _finalRankingDue = false;
  engine::ui::UiRect* _panelParent = nullptr;
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
};

}  // namespace Positioning
