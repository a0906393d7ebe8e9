#pragma once
// The success panel: bands, frame, title and continue button slide and pop in one after
// the other, 1 s after a won level; the button opens the next level.
#include "game/ui/EndScreen.h"

namespace UI {

class SuccessScreenController : public EndScreen {
 public:
  static constexpr float kShowDelaySeconds = 1.0f;  // [Units: s] after ONLevelEnd(true)

  void ShowSuccessScreen();
  void OpenNextLevel();

  engine::ui::UiRect* continueButton() const { return _continueButton; }

 protected:
  void onStart() override;
  void ButtonClicked() override { OpenNextLevel(); }

 private:
  void PopulateObjects();
  void OnLevelEnd(bool isSuccess);

  engine::ui::UiRect* _solidTop = nullptr;        // child 0
  engine::ui::UiRect* _solidBottom = nullptr;     // child 1
  engine::ui::UiRect* _frame = nullptr;           // child 2
  engine::ui::UiRect* _levelComplete = nullptr;   // child 3
  engine::ui::UiRect* _continueButton = nullptr;  // child 4, with a button
};

}  // namespace UI
