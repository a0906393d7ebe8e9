#pragma once
// The fail panel: background, top frame, shocked face, title and try-again button come in
// one after the other as soon as a level is lost; the button restarts the level.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace engine::ui {
class UiRect;
}

namespace UI {

class FailScreenController : public engine::Component {
 public:
  static const glm::vec3 DefaultScale;

  float animationMoveTime = 0.35f;  // [Units: s] [Limit: > 0] step time T of the entry

  void ShowFailScreen();
  void ReloadLevel();

  engine::ui::UiRect* tryAgainButton() const { return _tryAgainButton; }
  const std::vector<engine::ui::UiRect*>& rects() const { return _rectList; }

 protected:
  void onStart() override;

 private:
  void PopulateObjects();
  void ONLevelEnd(bool isSuccess);

  engine::ui::UiRect* _background = nullptr;      // child 0
  engine::ui::UiRect* _topFrame = nullptr;        // child 1
  engine::ui::UiRect* _failedText = nullptr;      // child 2
  engine::ui::UiRect* _tryAgainButton = nullptr;  // child 3, with a button
  engine::ui::UiRect* _shockedFace = nullptr;     // child 4
  std::vector<engine::ui::UiRect*> _rectList;
  engine::ui::ListenerId _listener = 0;
};

}  // namespace UI
