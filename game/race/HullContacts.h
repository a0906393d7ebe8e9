#pragma once
// The racers' hulls are solid to one another. After every craft has moved in a frame, hulls
// that reach into each other are put apart on the shortest way, sideways shared between the
// two and along the course taken by the one behind (it ran into the other); neither leaves
// the navigation mesh, and one held by the course's edge leaves the whole way to the other.
// A new contact is a bump: both craft lose a little speed and drift apart for a moment (Hull),
// and the player hears it when it is one of the two. The kick is apart from this.
#include <vector>

#include "engine/core/Component.h"
#include "game/race/Hull.h"

namespace Utilities {

class HullContacts : public engine::Component {
 public:
  // Scene values: the racers' hulls (set before the first frame), and the player's.
  std::vector<Hull*> hulls;
  Hull* playerHull = nullptr;

  static constexpr int kPasses = 6;         // separation sweeps per frame, at most
  static constexpr float kSlop = 0.005f;    // [Units: m] overlap left for the next sweep
  static constexpr float kRearm = 0.1f;     // [Units: m] apart again: the next contact bumps
  static constexpr float kMeshSnap = 0.5f;  // [Units: m] a push's end to the mesh

  int bumps() const { return _bumps; }  // since the level began, for tests and tuning

 protected:
  void onLateUpdate() override;

 private:
  bool moveOnWater(Hull& hull, glm::vec2 delta);
  void separate(Hull& a, Hull& b, const HullOverlap& overlap);
  void bump(Hull& a, Hull& b, const HullOverlap& overlap);

  std::vector<char> _touching;  // per pair, i * n + j with i < j
  std::vector<HullFootprint> _footprints;  // per hull, as they stand now in this frame
  int _bumps = 0;
};

}  // namespace Utilities
