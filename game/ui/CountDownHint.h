#pragma once
// A line of advice under the count-down ("A / D or drag to steer"): on screen while the
// count-down runs, faded out once the race starts.
#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
}

namespace UI {

class CountDownHint : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.4f;  // [Units: s]
  engine::ui::CanvasGroup* group = nullptr;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart() { _fading = true; }
  bool _fading = false;
};

}  // namespace UI
