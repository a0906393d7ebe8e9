#pragma once
// A time trial's split at each lap line: the race time there against the best trial's at the
// same line, "-1.3" (ahead, in `aheadColour`) or "+0.4" (behind, `behindColour`), to a tenth
// of a second, for `showSeconds`; a tie, and a line the best trial never reached (there is no
// best yet), show in `evenColour` (the lap's race time when there is nothing to compare).
// It keeps the race time at every lap line, for the trial's record.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace UI {

class LapSplit : public engine::Component {
 public:
  // Scene values.
  std::vector<double> reference;  // [Units: s] the best trial's race time at each lap line
  float showSeconds = 2.0f;       // [Units: s] [Limit: > 0]
  glm::vec4 aheadColour{0.0f, 1.0f, 0.0f, 1.0f};
  glm::vec4 behindColour{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 evenColour{1.0f};
  engine::ui::Text* text = nullptr;
  engine::ui::CanvasGroup* group = nullptr;  // alpha 1 while a split shows

  // [Units: s] the race time at each lap line crossed so far, from GO, as the race clock has it
  const std::vector<double>& laps() const { return _laps; }
  // "+0.4", "-1.3", "0.0": `delta` (this race minus the best) to a tenth, halves away from 0.
  static std::string SplitText(double delta);

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart();
  void ONLapPointPassed();

  std::vector<double> _laps;
  bool _started = false;
  double _startTime = 0.0;  // [Units: s] game time of GO
  double _hideAt = 0.0;     // [Units: s] game time; the split shows until then
};

}  // namespace UI
