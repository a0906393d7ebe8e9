#pragma once
// Trigger pair bookkeeping (internal): the overlaps found in this step against the pairs
// entered before, and delivery of enter / stay / exit to the components of both sides.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Collider;
}

namespace engine::physics_detail {

struct TriggerPair {
  uint64_t key = 0;  // (lower registration << 32) | higher registration
  Handle<Collider> a, b;
  uint32_t registrationA = 0, registrationB = 0;
  // The objects of the sides' bodies, also told about the pair when they are not the
  // colliders' own objects. Kept from detection so that an exit reaches who saw the enter.
  ObjectHandle bodyA, bodyB;
};

class TriggerTracker {
 public:
  void beginStep() { detected_.clear(); }
  void addOverlap(Collider& a, uint32_t registrationA, SceneObject* bodyA, Collider& b,
                  uint32_t registrationB, SceneObject* bodyB);
  void endStep();  // sorts and merges the overlaps found from both sides of a pair

  // Compares this step's overlaps with the entered pairs and calls the hooks.
  void deliver();
  // A collider left the world: its entered pairs exit now.
  void removeCollider(uint32_t registration);
  void clear();

  // Whether the two registrations form an entered pair.
  bool isActive(uint32_t registrationA, uint32_t registrationB) const;
  size_t activeCount() const { return active_.size(); }

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    TriggerPair pair;
  };
  static void dispatch(Kind kind, const TriggerPair& pair);
  static void callSide(Kind kind, Collider& self, SceneObject* body, Collider& other);

  std::vector<TriggerPair> active_;    // entered, sorted by key
  std::vector<TriggerPair> detected_;  // found in this step, sorted by key after endStep
  std::vector<Event> events_;
};

}  // namespace engine::physics_detail
