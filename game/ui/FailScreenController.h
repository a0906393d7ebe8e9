#pragma once
// The fail panel: background, top frame, shocked face, title and try-again button come in
// one after the other as soon as a level is lost; the button restarts the level.
#include "game/ui/EndScreen.h"

namespace UI {

class FailScreenController : public EndScreen {
 public:
  void ShowFailScreen();
  void ReloadLevel();

  engine::ui::UiRect* tryAgainButton() const { return _tryAgainButton; }

 protected:
  void onStart() override;
  void ButtonClicked() override { ReloadLevel(); }

 private:
  void PopulateObjects();
  void ONLevelEnd(bool isSuccess);

  engine::ui::UiRect* _background = nullptr;      // child 0
  engine::ui::UiRect* _topFrame = nullptr;        // child 1
  engine::ui::UiRect* _failedText = nullptr;      // child 2
  engine::ui::UiRect* _tryAgainButton = nullptr;  // child 3, with a button
  engine::ui::UiRect* _shockedFace = nullptr;     // child 4
};

}  // namespace UI
