/*
 * Forwards a component's requests to the runtime's services, which it reaches through its object.
 * Routines and delayed calls are registered under the component itself, so they can be stopped
 * together.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() {
  // Without an object there is no runtime to unregister from.
  if (object_) object_->runtime().unregister(*this);
}

const Time& Component::time() const {
  return runtime().time();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // In an inactive hierarchy only the flag changes; no hook is due yet.
  if (!object_->activeInHierarchy()) return;
  if (enabled)
    runtime().activate(*this);
  else
    runtime().deactivate(*this, /*stopRoutines=*/false);  // disabling keeps routines running
}

RoutineHandle Component::startRoutine(Routine routine) {
  return runtime().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
  runtime().routines().stop(handle);
}

void Component::stopAllRoutines() {
  runtime().routines().stopAllOf(*this);
}

void Component::scheduleCall(std::function<void()> call, float delay, std::string key) {
  const Time& t = time();
  // The due time and the earliest frame both have to be reached, so even a zero delay waits for
  // the next frame.
  runtime().delayedCalls().schedule(*this, std::move(call), t.time + delay, t.nextFrameIndex(),
                                    std::move(key));
}

void Component::unscheduleCalls(const std::string& key) {
  runtime().delayedCalls().cancel(*this, key);
}

void Component::cancelAllCalls() {
  runtime().delayedCalls().cancelAll(*this);
}

}  // namespace engine
