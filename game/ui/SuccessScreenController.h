#pragma once
// The success panel: bands, frame, title and continue button slide and pop in one after
// the other, 1 s after a won level; the button opens the next level.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace engine::ui {
class UiRect;
}

namespace UI {

class SuccessScreenController : public engine::Component {
 public:
  static constexpr float kShowDelaySeconds = 1.0f;  // [Units: s] after ONLevelEnd(true)
  static const glm::vec3 DefaultScale;

  float animationMoveTime = 0.35f;  // [Units: s] [Limit: > 0] step time T of the entry

  void ShowSuccessScreen();
  void OpenNextLevel();

  engine::ui::UiRect* continueButton() const { return _continueButton; }
  const std::vector<engine::ui::UiRect*>& rects() const { return _rectList; }

 protected:
  void onStart() override;

 private:
  void PopulateObjects();
  void OnLevelEnd(bool isSuccess);

  engine::ui::UiRect* _solidTop = nullptr;        // child 0
  engine::ui::UiRect* _solidBottom = nullptr;     // child 1
  engine::ui::UiRect* _frame = nullptr;           // child 2
  engine::ui::UiRect* _levelComplete = nullptr;   // child 3
  engine::ui::UiRect* _continueButton = nullptr;  // child 4, with a button
  std::vector<engine::ui::UiRect*> _rectList;
  engine::ui::ListenerId _listener = 0;
};

}  // namespace UI
