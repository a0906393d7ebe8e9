/*
 * Links two components through the event hub: the sender passes its transform once, and the setter
 * then redraws a line to it each frame. The setter must have subscribed before the event is
 * raised, which the sender's 0.05 s delay after its own start leaves time for.
 */
#include "engine/render/LineRenderer.h"
#include "game/core/EventManager.h"
#include "game/player/HandPointSender.h"
#include "game/player/LinePositionSetter.h"

namespace Utilities {

void HandPointSender::SendHandPoint() {
  Managers::EventManager::Instance()->OnONSendHandPoint(&transform());
}

void LinePositionSetter::onStart() {
  Managers::EventManager::Instance()->ONSendHandPoint.subscribe(
      this, &LinePositionSetter::ONSendHandPoint);
}

void LinePositionSetter::ONSendHandPoint(engine::Transform* handPoint) {
  if (!handPoint) return;
  // Kept as a handle rather than the raw transform, so onUpdate can test whether the object is
  // still there.
  _playerHand = &handPoint->object();
  _lineRenderer = getComponent<engine::render::LineRenderer>();
  _linePositions = {transform().position(), handPoint->position()};
  _startTrack = true;
}

void LinePositionSetter::onUpdate() {
  if (!_startTrack) return;
  engine::SceneObject* hand = _playerHand.get();
  if (!hand || !_lineRenderer) return;
  _linePositions = {transform().position(), hand->transform().position()};
  _lineRenderer->points.assign(_linePositions.begin(), _linePositions.end());
}

}  // namespace Utilities
