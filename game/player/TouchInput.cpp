/*
 * Passes button taps on to the event manager with this area's index, until the level end removes
 * the listener and switches the object off.
 */
#include "game/player/TouchInput.h"

#include "game/core/EventManager.h"

void TouchInput::onStart() {
  _button = getComponent<engine::ui::Button>();
  engine::Handle<TouchInput> self(this);
  // The handle keeps a late tap from reaching a destroyed component.
  if (_button)
    _listener = _button->addListener([self] {
      if (TouchInput* t = self.get()) t->OnScreenTap();
    });
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this, &TouchInput::ONLevelEnd);
}

void TouchInput::OnScreenTap() {
  Managers::EventManager::Instance()->OnONScreenTap(index);
}

void TouchInput::ONLevelEnd(bool) {
  if (_button) _button->removeListener(_listener);
  object().setActive(false);
}
