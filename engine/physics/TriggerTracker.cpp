#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace engine::physics_detail {
namespace {

bool byKey(const TriggerPair& x, const TriggerPair& y) {
  return x.key < y.key;
}

// Enter and stay only reach colliders still in the same registration: one that left (and
// maybe came back) while earlier events of this step were delivered has had its exit.
bool current(const Handle<Collider>& c, uint32_t registration) {
  Collider* p = c.get();
  return p && p->registration() == registration;
}

}  // namespace

void TriggerTracker::addOverlap(Collider& a, uint32_t registrationA, SceneObject* bodyA,
                                Collider& b, uint32_t registrationB, SceneObject* bodyB) {
  TriggerPair p;
  if (registrationA > registrationB) {
    std::swap(registrationA, registrationB);
    std::swap(bodyA, bodyB);
    p.a = &b;
    p.b = &a;
  } else {
    p.a = &a;
    p.b = &b;
  }
  p.key = (uint64_t(registrationA) << 32) | registrationB;
  p.registrationA = registrationA;
  p.registrationB = registrationB;
  p.bodyA = bodyA;
  p.bodyB = bodyB;
  detected_.push_back(p);
}

void TriggerTracker::endStep() {
  std::sort(detected_.begin(), detected_.end(), byKey);
  auto last =
      std::unique(detected_.begin(), detected_.end(),
                  [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; });
  detected_.erase(last, detected_.end());
}

void TriggerTracker::deliver() {
  events_.clear();
  size_t i = 0, j = 0;
  while (i < active_.size() || j < detected_.size()) {
    if (j == detected_.size() || (i < active_.size() && active_[i].key < detected_[j].key)) {
      events_.push_back({Kind::Exit, active_[i++]});
    } else if (i == active_.size() || detected_[j].key < active_[i].key) {
      // A pair is inside from the step it enters: its first stay follows the enter at once,
      // so a volume that reacts on stay sees a body that is inside for a single step.
      events_.push_back({Kind::Enter, detected_[j]});
      events_.push_back({Kind::Stay, detected_[j++]});
    } else {
      events_.push_back({Kind::Stay, detected_[j++]});
      ++i;
    }
  }
  // The new state is in force before any hook runs, so that a hook that disables a
  // collider ends exactly the pairs that are entered.
  active_.swap(detected_);
  detected_.clear();
  for (size_t e = 0; e < events_.size(); ++e) dispatch(events_[e].kind, events_[e].pair);
}

void TriggerTracker::removeCollider(uint32_t registration) {
  auto involves = [registration](const TriggerPair& p) {
    return p.registrationA == registration || p.registrationB == registration;
  };
  std::erase_if(detected_, involves);
  std::vector<TriggerPair> ended;
  for (const TriggerPair& p : active_)
    if (involves(p)) ended.push_back(p);
  if (ended.empty()) return;
  std::erase_if(active_, involves);
  for (const TriggerPair& p : ended) dispatch(Kind::Exit, p);
}

bool TriggerTracker::isActive(uint32_t ra, uint32_t rb) const {
  if (ra > rb) std::swap(ra, rb);
  TriggerPair probe;
  probe.key = (uint64_t(ra) << 32) | rb;
  return std::binary_search(active_.begin(), active_.end(), probe, byKey);
}

void TriggerTracker::clear() {
  active_.clear();
  detected_.clear();
  events_.clear();
}

void TriggerTracker::dispatch(Kind kind, const TriggerPair& pair) {
  if (kind == Kind::Exit) {
    if (Collider* a = pair.a.get(); a && pair.b.get())
      callSide(kind, *a, pair.bodyA.get(), *pair.b);
    if (Collider* b = pair.b.get(); b && pair.a.get())
      callSide(kind, *b, pair.bodyB.get(), *pair.a);
    return;
  }
  if (!current(pair.a, pair.registrationA) || !current(pair.b, pair.registrationB)) return;
  callSide(kind, *pair.a, pair.bodyA.get(), *pair.b);
  if (!current(pair.a, pair.registrationA) || !current(pair.b, pair.registrationB)) return;
  callSide(kind, *pair.b, pair.bodyB.get(), *pair.a);
}

void TriggerTracker::callSide(Kind kind, Collider& self, SceneObject* body, Collider& other) {
  auto callAll = [&](SceneObject& o) {
    // Index loop: a hook may add components.
    for (size_t i = 0; i < o.componentCount(); ++i) {
      Component& c = *o.component(i);
      switch (kind) {
        case Kind::Enter:
          ComponentHooks::triggerEnter(c, other);
          break;
        case Kind::Stay:
          ComponentHooks::triggerStay(c, other);
          break;
        case Kind::Exit:
          ComponentHooks::triggerExit(c, other);
          break;
      }
    }
  };
  SceneObject& own = self.object();
  callAll(own);
  if (body && body != &own) callAll(*body);
}

}  // namespace engine::physics_detail
