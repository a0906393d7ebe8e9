/*
 * Idles until the level start sets the flag, then lowers the group's alpha each frame and switches
 * its own object off.
 */
#include "game/ui/CountDownHint.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"

namespace UI {

void CountDownHint::onStart() {
  Managers::EventManager::Instance()->ONLevelStart.subscribe(this, &CountDownHint::ONLevelStart);
}

void CountDownHint::onUpdate() {
  if (!_fading || !group) return;
  group->alpha = std::max(0.0f, group->alpha - time().deltaTime / kFadeSeconds);
  // The exact comparison holds because max() lands on 0.0f itself.
  if (group->alpha == 0.0f) object().setActive(false);
}

}  // namespace UI
