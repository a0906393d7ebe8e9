#include "engine/ui/Button.h"

#include <algorithm>

namespace engine::ui {

ListenerId Button::addListener(std::function<void()> listener) {
  const ListenerId id = nextId_++;
  listeners_.push_back({id, std::make_shared<std::function<void()>>(std::move(listener))});
  return id;
}

bool Button::removeListener(ListenerId id) {
  const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Entry& e) { return e.id == id; });
  if (it == listeners_.end()) return false;
  listeners_.erase(it);
  return true;
}

void Button::removeAllListeners() {
  listeners_.clear();
}

void Button::click() {
  ++clicks_;
  // A copy, so that listeners may add and remove listeners (their own too) safely; the
  // shared pointers keep a removed listener alive until this click is over.
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& e : snapshot)
    if (*e.call) (*e.call)();
}

glm::vec4 Button::tint() const {
  if (!interactable || !isActiveAndEnabled()) return disabledTint;
  if (pressed_) return pressedTint;
  if (focused_) return focusedTint;
  return normalTint;
}

}  // namespace engine::ui
