#pragma once
// Shows an element only while a label has text: the place box's "/5" appears with the place
// itself, never alone before the first place is known. Sits on a common parent, which stays
// active; the element is hidden until the first frame shows it.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace UI {

class ShownWithText : public engine::Component {
 public:
  const engine::ui::Text* label = nullptr;  // scene value: the text watched
  engine::SceneObject* shown = nullptr;     // scene value: the element shown with it

 protected:
  void onLateUpdate() override {
    if (!label || !shown) return;
    const bool show = !label->text.empty();
    if (shown->activeSelf() != show) shown->setActive(show);
  }
};

}  // namespace UI
