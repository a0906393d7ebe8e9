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

// The game events, in declaration order; this list is the only place an event is written.
// NONE(event) carries nothing, ONE(event, payload type, parameter name) one value. Each
// line gives the hub a subscriber list `event`, a raiser `On<event>(...)` that the trace
// sees under the name "event", and a place in `NextLevelReset`.
#define WR_GAME_EVENTS(NONE, ONE)                     \
  ONE(ONLevelEnd, bool, isSuccess)                    \
  NONE(ONLevelStart)                                  \
  ONE(ONSendHandPoint, engine::Transform*, handPoint) \
  ONE(ONScreenTap, int, index)                        \
  ONE(ONPlayerHitObstacle, glm::vec3, position)       \
  NONE(ONStartCameraSwitch)                           \
  NONE(ONLapPointPassed)                              \
  NONE(ONRaceEnded)                                   \
  ONE(ONNitrousActivate, bool, isActive)              \
  NONE(ONRaceEndStop)                                 \
  NONE(ONStandingsHaveShown)                          \
  ONE(ONPlayerOnAir, bool, onAir)                     \
  ONE(ONOpponentKicked, glm::vec3, position)          \
  ONE(ONShowTurnSign, SignDirection, direction)       \
  ONE(ONPlayerOnGuideLine, bool, isOn)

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

#define WR_EVENT_NONE(event) \
  GameEvent<> event;         \
  void On##event() {         \
    notify(#event, {});      \
    event.raise();           \
  }
#define WR_EVENT_ONE(event, Payload, arg) \
  GameEvent<Payload> event;               \
  void On##event(Payload arg) {           \
    notify(#event, tracePayload(arg));    \
    event.raise(arg);                     \
  }
  WR_GAME_EVENTS(WR_EVENT_NONE, WR_EVENT_ONE)
#undef WR_EVENT_NONE
#undef WR_EVENT_ONE

  // Empties every list (before a scene change, and on application quit).
  void NextLevelReset();

  // One process-wide observer sees every raise before its subscribers do.
  static void setObserver(EventObserver* observer) {
    s_observer = observer;
  }

 protected:
  void onCreate() override;

 private:
  static void notify(std::string_view event, const EventPayload& payload) {
    if (s_observer) s_observer->onEventRaised(event, payload);
  }
  template <class Payload>
  static EventPayload tracePayload(const Payload& value) {
    return value;
  }
  // A transform is traced as its object, which the trace can name and which may be gone.
  static EventPayload tracePayload(engine::Transform* transform) {
    return engine::ObjectHandle(transform ? &transform->object() : nullptr);
  }
  static inline EventObserver* s_observer = nullptr;
};

}  // namespace Managers
