#pragma once
// Generational handles: a reference to a scene object or component that reads as empty once
// the target has been freed, so routines, delayed calls and tweens may safely outlive it.
#include <cstdint>
#include <vector>

namespace engine {

class Tracked;

// Process-wide slot table (main thread only). A slot's generation grows each time it is
// released, so a handle to a freed target never matches again, even across runtimes.
class HandleTable {
 public:
  static HandleTable& instance();

  uint32_t acquire(Tracked* target, uint32_t& generation);
  void release(uint32_t index);
  Tracked* get(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// Base of everything a handle can point at. Registers itself for its whole lifetime.
class Tracked {
 public:
  Tracked() { slot_ = HandleTable::instance().acquire(this, generation_); }
  virtual ~Tracked() { HandleTable::instance().release(slot_); }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  uint32_t handleSlot() const { return slot_; }
  uint32_t handleGeneration() const { return generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* target) {
    if (target) {
      slot_ = target->handleSlot();
      generation_ = target->handleGeneration();
    }
  }

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(HandleTable::instance().get(slot_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Two handles are equal when they name the same live target or are both empty.
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
  bool sameTarget(const T* p) const { return get() == p && p != nullptr; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
