/*
 * Looks the target up anew each frame and copies its world position.
 */
#include "game/boat/BoatPlaceholder.h"

namespace Skerry {

void BoatPlaceholder::onUpdate() {
  if (engine::SceneObject* t = target.get()) transform().setPosition(t->transform().position());
}

}  // namespace Skerry
