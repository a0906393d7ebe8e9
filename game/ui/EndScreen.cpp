/*
 * Shared workings of the end panels: TakeElements() binds the children and the button, Enter()
 * activates the elements and starts their tweens, and TakeClick() lets a derived screen's action
 * through. TakeElements() has to run first, since the other two use the list and the button it
 * stores.
 */
#include "game/ui/EndScreen.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "game/audio/AudioManager.h"
#include "game/ui/RectTweens.h"

namespace UI {

const glm::vec3 EndScreen::DefaultScale{1.0f, 1.0f, 1.0f};

void EndScreen::TakeElements(const std::array<engine::ui::UiRect**, kElementCount>& elements,
                             size_t buttonElement) {
  _rectList.clear();
  for (size_t i = 0; i < kElementCount; ++i) {
    *elements[i] = object().componentOnChild<engine::ui::UiRect>(i);
    if (*elements[i]) _rectList.push_back(*elements[i]);
  }
  engine::ui::UiRect* holder = *elements[buttonElement];
  _button = holder ? holder->getComponent<engine::ui::Button>() : nullptr;
  if (!_button) return;
  // The listener holds a handle instead of `this`, so a click arriving after the screen is gone
  // finds null and does nothing.
  engine::Handle<EndScreen> self(this);
  _listener = _button->addListener([self] {
    if (EndScreen* screen = self.get()) screen->ButtonClicked();
  });
}

bool EndScreen::TakeClick() {
  // A listener id of 0 marks the click as spent; a screen without a button skips this test and
  // passes every time.
  if (_button && _listener == 0) return false;  // the button's one click has been taken
  Managers::AudioManager::Instance()->PlayButtonClick();
  if (_button) {
    _button->removeListener(_listener);
    _listener = 0;
  }
  return true;
}

void EndScreen::Enter(std::initializer_list<Entry> entries) {
  for (engine::ui::UiRect* rect : _rectList) rect->object().setActive(true);
  for (const Entry& e : entries) {
    if (!e.element) continue;
    engine::tween::TweenHandle tween =
        e.kind == Entry::Kind::MoveX ? RectTweens::moveAnchoredX(*e.element, e.target, e.duration)
        : e.kind == Entry::Kind::MoveY
            ? RectTweens::moveAnchoredY(*e.element, e.target, e.duration)
            : engine::tween::scaleTo(e.element->transform(), DefaultScale, e.duration);
    tween.setEase(e.ease);
    // Delays count from the same moment, as all entries start in this one loop; an entry does not
    // wait for the one before it.
    if (e.delay > 0.0f) tween.setDelay(e.delay);
    // The button is a component on its element's object, so the objects are compared to find its
    // entry.
    if (_button && &e.element->object() == &_button->object())
      RectTweens::focusWhenArrived(*e.element, tween);
  }
}

}  // namespace UI
