#pragma once
// Delayed calls of a component's own methods; a call whose component is gone is dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;

class DelayedCalls {
 public:
  void schedule(Component& owner, std::function<void()> call, double due, uint64_t frame,
                std::string key);
  void cancel(const Component& owner, const std::string& key);
  void cancelAll(const Component& owner);
  // Runs the calls due by `now`, in the order they were scheduled; never in the frame that
  // scheduled them (`frame` passed to schedule is the earliest one).
  void runDue(double now, uint64_t frame);
  size_t pending() const { return calls_.size(); }

 private:
  struct Call {
    Handle<Component> owner;
    const Component* ownerKey;
    std::function<void()> call;
    double due;
    uint64_t frame;  // earliest frame it may run in
    std::string key;
    uint64_t id;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  std::vector<uint64_t> due_;  // reused snapshot buffer
  uint64_t nextId_ = 1;
};

}  // namespace engine
