/*
 * Gives each tracked object a slot, reusing the most recently freed one first and growing the
 * table only when none is free.
 */
#include "engine/core/Handle.h"

namespace engine {

HandleTable& HandleTable::instance() {
  static HandleTable table;
  return table;
}

uint32_t HandleTable::acquire(Tracked* target, uint32_t& generation) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].target = target;
  generation = slots_[index].generation;
  return index;
}

void HandleTable::release(uint32_t index) {
  Slot& s = slots_[index];
  s.target = nullptr;
  // A handle holding slot 3, generation 1 stops matching here, before the slot is reused as
  // generation 2.
  if (++s.generation == 0) s.generation = 1;  // 0 is reserved for the empty handle
  free_.push_back(index);
}

}  // namespace engine
