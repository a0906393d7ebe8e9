#pragma once
// The end of a time trial: when the level ends, the race's lap times go to the best-time book
// (kept when they beat the course's best trial), and a second later the trial's end screen
// opens as a menu: Retry races the course alone again, Watch replay (while there is a replay
// to watch) hands over to the replays, Menu goes back to the title menu, as do Escape and B.
#include <string>

#include "content/prefabs/TrialEndPanel.h"
#include "engine/core/Component.h"

namespace UI {
class LapSplit;
}

namespace content {

class TrialEnd : public engine::Component {
 public:
  static constexpr float kShowDelaySeconds = 1.0f;  // [Units: s] after ONLevelEnd, as a win's

  // Set by the race level.
  std::string courseKey;  // BestTimes::key of the course as raced
  int totalLaps = 2;
  const UI::LapSplit* split = nullptr;
  TrialEndPanel panel;

  bool shown() const { return _shown; }

 protected:
  void onStart() override;

 private:
  void OnLevelEnd(bool isSuccess);
  void ShowTrialEnd();
  void retry();
  void watchReplay();
  void backToMenu();

  bool _shown = false;
};

}  // namespace content
