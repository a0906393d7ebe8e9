#pragma once
// The event hub: one persistent instance with a subscriber list per game event. Every race
// moment travels through it.
#include <glm/vec3.hpp>
#include <string_view>
#include <variant>

#include "engine/core/SceneObject.h"
#include "game/core/GameEvent.h"
#include "game/core/Singleton.h"
#include "game/race/SignDirection.h"

namespace Managers {

// What an event carried, for observers such as the trace.
using EventPayload =
    std::variant<std::monostate, bool, int, glm::vec3, engine::ObjectHandle, SignDirection>;

class EventObserver {
 public:
  virtual ~EventObserver() = default;
  virtual void onEventRaised(std::string_view event, const EventPayload& payload) = 0;
};

class EventManager : public Utilities::Singleton<EventManager> {
 public:
  static constexpr const char* kTypeName = "EventManager";

  GameEvent<bool> ONLevelEnd;
  GameEvent<> ONLevelStart;
  GameEvent<engine::Transform*> ONSendHandPoint;
  GameEvent<int> ONScreenTap;
  GameEvent<glm::vec3> ONPlayerHitObstacle;
  GameEvent<> ONStartCameraSwitch;
  GameEvent<> ONLapPointPassed;
  GameEvent<> ONRaceEnded;
  GameEvent<bool> ONNitrousActivate;
  GameEvent<> ONRaceEndStop;
  GameEvent<> ONStandingsHaveShown;
  GameEvent<bool> ONPlayerOnAir;
  GameEvent<glm::vec3> ONOpponentKicked;
  GameEvent<SignDirection> ONShowTurnSign;
  GameEvent<bool> ONPlayerOnGuideLine;

  void OnONLevelEnd(bool isSuccess);
  void OnONLevelStart();
  void OnONSendHandPoint(engine::Transform* handPoint);
  void OnONScreenTap(int index);
  void OnONPlayerHitObstacle(glm::vec3 position);
  void OnONStartCameraSwitch();
  void OnONLapPointPassed();
  void OnONRaceEnded();
  void OnONNitrousActivate(bool isActive);
  void OnONRaceEndStop();
  void OnONStandingsHaveShown();
  void OnONPlayerOnAir(bool onAir);
  void OnONOpponentKicked(glm::vec3 position);
  void OnONShowTurnSign(SignDirection direction);
  void OnONPlayerOnGuideLine(bool isOn);

  // Empties every list (before a scene change, and on application quit).
  void NextLevelReset();

  // One process-wide observer sees every raise before its subscribers do.
  static void setObserver(EventObserver* observer) { s_observer = observer; }

 protected:
  void onCreate() override;

 private:
  static void notify(std::string_view event, const EventPayload& payload) {
    if (s_observer) s_observer->onEventRaised(event, payload);
  }
  static inline EventObserver* s_observer = nullptr;
};

}  // namespace Managers
