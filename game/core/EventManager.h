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

// A runtime's one observer of the hub (the trace, a test's log). The runtime holds it, so it
// can be set before the hub exists and every new runtime starts with none.
class EventObserverSlot : public engine::RuntimeSystem {
 public:
  static EventObserverSlot& of(engine::Runtime& runtime);
  EventObserver* observer = nullptr;
  void onPhase(engine::FramePhase, engine::Runtime&) override {}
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

  // The runtime's observer sees every raise before the subscribers do; nullptr: none.
  static void setObserver(engine::Runtime& runtime, EventObserver* observer) {
    EventObserverSlot::of(runtime).observer = observer;
  }

 protected:
  void onCreate() override;

 private:
  void notify(std::string_view event, const EventPayload& payload) {
    if (!observers_) observers_ = &EventObserverSlot::of(runtime());
    if (observers_->observer) observers_->observer->onEventRaised(event, payload);
  }
  template <class Payload>
  static EventPayload tracePayload(const Payload& value) {
    return value;
  }
  // A transform is traced as its object, which the trace can name and which may be gone.
  static EventPayload tracePayload(engine::Transform* transform) {
    return engine::ObjectHandle(transform ? &transform->object() : nullptr);
  }
  EventObserverSlot* observers_ = nullptr;  // the runtime's, looked up at the first raise
};

}  // namespace Managers
