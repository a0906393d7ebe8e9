#include "game/core/EventManager.h"

namespace Managers {

void EventManager::onCreate() {
  Singleton<EventManager>::onCreate();
  if (object().destroyPending()) return;  // a duplicate
  engine::Handle<EventManager> self(this);
  runtime().addQuitHook([self] {
    if (EventManager* hub = self.get()) hub->NextLevelReset();
  });
}

void EventManager::OnONLevelEnd(bool isSuccess) {
  notify("ONLevelEnd", isSuccess);
  ONLevelEnd.raise(isSuccess);
}
void EventManager::OnONLevelStart() {
  notify("ONLevelStart", {});
  ONLevelStart.raise();
}
void EventManager::OnONSendHandPoint(engine::Transform* handPoint) {
  notify("ONSendHandPoint", engine::ObjectHandle(handPoint ? &handPoint->object() : nullptr));
  ONSendHandPoint.raise(handPoint);
}
void EventManager::OnONScreenTap(int index) {
  notify("ONScreenTap", index);
  ONScreenTap.raise(index);
}
void EventManager::OnONPlayerHitObstacle(glm::vec3 position) {
  notify("ONPlayerHitObstacle", position);
  ONPlayerHitObstacle.raise(position);
}
void EventManager::OnONStartCameraSwitch() {
  notify("ONStartCameraSwitch", {});
  ONStartCameraSwitch.raise();
}
void EventManager::OnONLapPointPassed() {
  notify("ONLapPointPassed", {});
  ONLapPointPassed.raise();
}
void EventManager::OnONRaceEnded() {
  notify("ONRaceEnded", {});
  ONRaceEnded.raise();
}
void EventManager::OnONNitrousActivate(bool isActive) {
  notify("ONNitrousActivate", isActive);
  ONNitrousActivate.raise(isActive);
}
void EventManager::OnONRaceEndStop() {
  notify("ONRaceEndStop", {});
  ONRaceEndStop.raise();
}
void EventManager::OnONStandingsHaveShown() {
  notify("ONStandingsHaveShown", {});
  ONStandingsHaveShown.raise();
}
void EventManager::OnONPlayerOnAir(bool onAir) {
  notify("ONPlayerOnAir", onAir);
  ONPlayerOnAir.raise(onAir);
}
void EventManager::OnONOpponentKicked(glm::vec3 position) {
  notify("ONOpponentKicked", position);
  ONOpponentKicked.raise(position);
}
void EventManager::OnONShowTurnSign(SignDirection direction) {
  notify("ONShowTurnSign", direction);
  ONShowTurnSign.raise(direction);
}
void EventManager::OnONPlayerOnGuideLine(bool isOn) {
  notify("ONPlayerOnGuideLine", isOn);
  ONPlayerOnGuideLine.raise(isOn);
}

void EventManager::NextLevelReset() {
  ONLevelEnd.clear();
  ONLevelStart.clear();
  ONSendHandPoint.clear();
  ONScreenTap.clear();
  ONPlayerHitObstacle.clear();
  ONStartCameraSwitch.clear();
  ONLapPointPassed.clear();
  ONRaceEnded.clear();
  ONNitrousActivate.clear();
  ONRaceEndStop.clear();
  ONStandingsHaveShown.clear();
  ONPlayerOnAir.clear();
  ONOpponentKicked.clear();
  ONShowTurnSign.clear();
  ONPlayerOnGuideLine.clear();
}

}  // namespace Managers
