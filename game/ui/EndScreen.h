#pragma once
// What the success and fail panels share: the step time of their entry, their five elements
// taken from children 0 to 4, and a button that counts only its first click.
#include <array>
#include <initializer_list>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"

namespace engine::ui {
class UiRect;
}

namespace UI {

class EndScreen : public engine::Component {
 public:
  static constexpr size_t kElementCount = 5;
  static const glm::vec3 DefaultScale;  // target of the scaling tweens

  float animationMoveTime = 0.35f;  // [Units: s] [Limit: > 0] step time T of the entry

  const std::vector<engine::ui::UiRect*>& rects() const { return _rectList; }

 protected:
  // Fills `elements` from children 0 to 4 (null where a child has no rectangle), builds
  // _rectList from them in child order, and makes a click on the button of element
  // `buttonElement` call ButtonClicked().
  void TakeElements(const std::array<engine::ui::UiRect**, kElementCount>& elements,
                    size_t buttonElement);
  // The screen's button action. Runs with a click, or when called directly.
  virtual void ButtonClicked() = 0;
  // True once for a screen with a button: plays the click sound and stops listening, so a
  // double click opens one level. Always true without a button.
  bool TakeClick();
  // One line of a panel's entry: a tween of one element from where the scene left it.
  struct Entry {
    enum class Kind { MoveX, MoveY, Scale };
    engine::ui::UiRect* element;  // null: the line is skipped
    Kind kind;
    float target;    // [Units: canvas units] anchored x or y; Scale goes to DefaultScale
    float duration;  // [Units: s]
    engine::tween::Ease ease;
    float delay;  // [Units: s]
  };
  // Shows the panel: activates the elements in list order, then starts every entry at once,
  // in the given order. The button takes the focus when its own entry has arrived.
  void Enter(std::initializer_list<Entry> entries);

  std::vector<engine::ui::UiRect*> _rectList;

 private:
  engine::ui::Button* _button = nullptr;
  engine::ui::ListenerId _listener = 0;
};

}  // namespace UI
