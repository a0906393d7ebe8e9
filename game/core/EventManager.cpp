/*
 * Gives each runtime one observer slot, made on first request, and has the surviving hub empty its
 * subscriber lists on quit.
 */
#include "game/core/EventManager.h"

namespace Managers {

EventObserverSlot& EventObserverSlot::of(engine::Runtime& runtime) {
  if (auto* slot = runtime.system<EventObserverSlot>()) return *slot;
  return runtime.addSystem<EventObserverSlot>();
}

void EventManager::onCreate() {
  Singleton<EventManager>::onCreate();
  if (object().destroyPending()) return;  // a duplicate
  // The hook holds a handle, so it does nothing if the hub is already destroyed.
  engine::Handle<EventManager> self(this);
  runtime().addQuitHook([self] {
    if (EventManager* hub = self.get()) hub->NextLevelReset();
  });
}

void EventManager::NextLevelReset() {
#define WR_EVENT_CLEAR(event, ...) event.clear();
  WR_GAME_EVENTS(WR_EVENT_CLEAR, WR_EVENT_CLEAR)
#undef WR_EVENT_CLEAR
}

}  // namespace Managers
