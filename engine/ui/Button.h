#pragma once
// A clickable element. The UI system clicks it for a pointer or touch pressed and released
// on it, and for Enter, Space or gamepad A while it has the focus; an inactive object, a
// disabled button or one under a non-interactable canvas group receives nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

using ListenerId = uint32_t;

class Button : public Component {
 public:
  bool interactable = true;
  // Multiplies the colour of the graphics on the button's own object.
  glm::vec4 normalTint{1.0f};
  glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 focusedTint{1.0f};
  glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.6f};

  // Listeners run in the order added. One added or removed while a click runs takes effect
  // from the next click: the running click calls exactly the listeners it started with.
  ListenerId addListener(std::function<void()> listener);
  bool removeListener(ListenerId id);  // false for an unknown or already removed id
  void removeAllListeners();
  size_t listenerCount() const { return listeners_.size(); }

  // Calls the listeners now, whatever the state (the UI system checks before it calls).
  void click();
  int clickCount() const { return clicks_; }

  // Visual state, kept by the UI system.
  bool pressed() const { return pressed_; }
  bool focused() const { return focused_; }
  glm::vec4 tint() const;

 private:
  friend class UiSystem;
  struct Entry {
    ListenerId id;
    std::shared_ptr<std::function<void()>> call;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
  int clicks_ = 0;
  bool pressed_ = false;
  bool focused_ = false;
};

}  // namespace engine::ui
