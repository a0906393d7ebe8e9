/*
 * Holds pending calls in the order they were scheduled and runs those whose time and frame have
 * both come. Cancelling only marks an entry; runDue skips it and sweeps it out at the end, along
 * with entries whose owner is gone.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

// Lets a call run when rounding leaves the clock a hair short of its due time.
constexpr double kTimeSlack = 1e-6;

void DelayedCalls::schedule(Component& owner, std::function<void()> call, double due,
                            uint64_t frame, std::string key) {
  calls_.push_back({&owner, &owner, std::move(call), due, frame, std::move(key), nextId_++});
}

void DelayedCalls::cancel(const Component& owner, const std::string& key) {
  for (Call& c : calls_)
    if (c.ownerKey == &owner && c.key == key) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& owner) {
  for (Call& c : calls_)
    if (c.ownerKey == &owner) c.cancelled = true;
}

void DelayedCalls::runDue(double now, uint64_t frame) {
  // Snapshot first: a call may schedule or cancel others.
  due_.clear();
  for (const Call& c : calls_)
    if (!c.cancelled && frame >= c.frame && now >= c.due - kTimeSlack) due_.push_back(c.id);
  for (uint64_t id : due_) {
    auto it =
        std::find_if(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
    if (it == calls_.end() || it->cancelled) continue;
    // Taken out of the list before it runs: the call may schedule another, and growing calls_
    // would invalidate the iterator.
    Call call = std::move(*it);
    calls_.erase(it);
    if (!call.owner || call.owner->destroyPending()) continue;
    call.call();
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
}

}  // namespace engine
