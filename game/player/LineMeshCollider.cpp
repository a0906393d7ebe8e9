/*
 * Turns repeated trigger calls into single on and off reports: _isOnLine remembers the last state,
 * so the material and the event hub are touched only when it changes.
 */
#include "game/player/LineMeshCollider.h"

#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerMovementAlt.h"

namespace Utilities {

void LineMeshCollider::onStart() {
  _line = getComponent<engine::render::LineRenderer>();
  _lineMaterial = _line ? _line->material.get() : nullptr;
  // A single copy at start-up; later changes to this line's points do not reach altLine.
  if (_line && altLine) altLine->points = _line->points;
}

// Stay calls repeat while the craft is inside, so the flag lets only the first one through until
// onTriggerExit clears it.
void LineMeshCollider::onTriggerStay(engine::Collider& other) {
  if (!other.object().getComponent<Player::PlayerMovementAlt>() || _isOnLine) return;
  _isOnLine = true;
  if (_lineMaterial) _lineMaterial->setInt(_materialBoolHash, 1);
  Managers::EventManager::Instance()->OnONPlayerOnGuideLine(true);
}

void LineMeshCollider::onTriggerExit(engine::Collider& other) {
  if (!other.object().getComponent<Player::PlayerMovementAlt>() || !_isOnLine) return;
  _isOnLine = false;
  if (_lineMaterial) _lineMaterial->setInt(_materialBoolHash, 0);
  Managers::EventManager::Instance()->OnONPlayerOnGuideLine(false);
}

}  // namespace Utilities
