#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

// Waits compare with a little slack so that, say, 60 frames of 1/60 s end a 1 s wait even
// when the summed frame times fall a hair short of it.
constexpr double kTimeSlack = 1e-6;

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  const Time& t = Runtime::current().time();
  h.promise().resumeAt = t.time + seconds - kTimeSlack;
  h.promise().resumeFrame = t.nextFrameIndex();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  const Time& t = Runtime::current().time();
  h.promise().resumeAt = t.time;
  h.promise().resumeFrame = t.nextFrameIndex();
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.used && e.coroutine) e.coroutine.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
  if (routine.done()) return {};  // finished within its first pass
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.push_back({});
  }
  Entry& e = entries_[slot];
  e.coroutine = routine.release();
  e.owner = &owner;
  e.ownerKey = &owner;
  e.used = true;
  e.resuming = false;
  e.stopRequested = false;
  ++active_;
  return {slot, e.generation};
}

void RoutineScheduler::finish(uint32_t slot) {
  Entry& e = entries_[slot];
  if (e.coroutine) e.coroutine.destroy();
  e.coroutine = nullptr;
  e.owner = nullptr;
  e.ownerKey = nullptr;
  e.used = false;
  if (++e.generation == 0) e.generation = 1;
  free_.push_back(slot);
  --active_;
}

bool RoutineScheduler::running(RoutineHandle h) const {
  return h.slot < entries_.size() && entries_[h.slot].used &&
         entries_[h.slot].generation == h.generation && !entries_[h.slot].stopRequested;
}

void RoutineScheduler::stop(RoutineHandle h) {
  if (!running(h)) return;
  Entry& e = entries_[h.slot];
  if (e.resuming)
    e.stopRequested = true;  // destroyed once the current resume returns
  else
    finish(h.slot);
}

void RoutineScheduler::stopAllOf(const Component& owner) {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.used || e.ownerKey != &owner || e.stopRequested) continue;
    if (e.resuming)
      e.stopRequested = true;
    else
      finish(i);
  }
}

void RoutineScheduler::resumeDue(double now, uint64_t frame) {
  ready_.clear();
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.used || e.stopRequested) continue;
    const auto& p = e.coroutine.promise();
    if (frame >= p.resumeFrame && now >= p.resumeAt) ready_.push_back(i);
  }
  for (uint32_t slot : ready_) {
    Entry* e = &entries_[slot];
    // An earlier routine of this pass may have stopped this one or its owner may be gone.
    if (!e->used || e->stopRequested) continue;
    if (!e->owner) {
      finish(slot);
      continue;
    }
    // The slot may hold a routine started during this pass: it waits for the next frame.
    const auto& p = e->coroutine.promise();
    if (frame < p.resumeFrame || now < p.resumeAt) continue;
    e->resuming = true;
    Routine::Handle h = e->coroutine;
    h.resume();
    e = &entries_[slot];  // the vector may have grown during the resume
    e->resuming = false;
    if (h.done() || e->stopRequested) finish(slot);
  }
}

}  // namespace engine
