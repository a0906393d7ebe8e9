#include "game/race/HullContacts.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/nav/NavigationService.h"
#include "game/audio/AudioManager.h"

namespace Utilities {
namespace {

// The pair's shared way ahead, for telling sideways from along; head-on it is the first's.
glm::vec2 sharedHeading(const HullFootprint& a, const HullFootprint& b) {
  const glm::vec2 h = a.heading + b.heading;
  const float len = glm::length(h);
  return len > 1e-3f ? h / len : a.heading;
}

glm::vec2 sideways(glm::vec2 v, glm::vec2 heading) {
  return v - heading * glm::dot(v, heading);
}

}  // namespace

bool HullContacts::moveOnWater(Hull& hull, glm::vec2 delta) {
  if (glm::dot(delta, delta) < 1e-12f) return false;
  engine::Transform& t = hull.transform();
  const glm::vec3 p = t.position();
  glm::vec3 to = p + glm::vec3(delta.x, 0.0f, delta.y);
  auto& nav = engine::nav::NavigationService::of(runtime());
  glm::vec3 onMesh;
  if (nav.hasMesh()) {
    if (nav.samplePosition(to, kMeshSnap, onMesh))
      to = {onMesh.x, p.y, onMesh.z};
    else if (nav.samplePosition(p, kMeshSnap, onMesh))
      return false;  // the push would take it off the water it is on
    // Else it is off the mesh already (a rival over a ramp's cut-out): the push is its own.
  }
  t.setPosition(to);
  return true;
}

void HullContacts::separate(Hull& a, Hull& b, const HullOverlap& overlap) {
  const HullFootprint fa = a.footprint(), fb = b.footprint();
  const glm::vec2 h = sharedHeading(fa, fb);
  const glm::vec2 n = overlap.normal;
  const glm::vec2 along = h * glm::dot(n, h);
  const glm::vec2 side = n - along;
  const bool aBehind = glm::dot(fb.centre - fa.centre, h) > 0.0f;
  moveOnWater(a, -(side * 0.5f + (aBehind ? along : glm::vec2(0.0f))) * overlap.depth);
  moveOnWater(b, (side * 0.5f + (aBehind ? glm::vec2(0.0f) : along)) * overlap.depth);
  // What the edge of the course held back goes to the other craft.
  HullOverlap left = hullOverlap(a.footprint(), b.footprint());
  if (left.depth <= kSlop) return;
  moveOnWater(b, left.normal * left.depth);
  left = hullOverlap(a.footprint(), b.footprint());
  if (left.depth > kSlop) moveOnWater(a, -left.normal * left.depth);
}

void HullContacts::bump(Hull& a, Hull& b, const HullOverlap& overlap) {
  const HullFootprint fa = a.footprint(), fb = b.footprint();
  const glm::vec2 h = sharedHeading(fa, fb);
  glm::vec2 away = sideways(overlap.normal, h);
  const float len = glm::length(away);
  if (len > 1e-3f) {
    away /= len;
  } else {
    // Nose to tail on one line: the one behind swings out to its right.
    away = glm::vec2(h.y, -h.x);
    if (glm::dot(fb.centre - fa.centre, h) > 0.0f) away = -away;
  }
  a.bump(-away);
  b.bump(away);
  ++_bumps;
  if ((&a == playerHull || &b == playerHull) && Managers::AudioManager::Instance())
    Managers::AudioManager::Instance()->PlayBumpSound();
}

void HullContacts::onLateUpdate() {
  const size_t n = hulls.size();
  if (_touching.size() != n * n) _touching.assign(n * n, 0);
  const float dt = time().deltaTime;
  for (Hull* h : hulls) moveOnWater(*h, h->takeDrift(dt));

  // Each hull's footprint is read once and again only after a separation moved it.
  _footprints.resize(n);
  for (size_t k = 0; k < n; ++k) _footprints[k] = hulls[k]->footprint();
  auto moved = [&](const Hull* a, const Hull* b) {
    for (size_t k = 0; k < n; ++k)
      if (hulls[k] == a || hulls[k] == b) _footprints[k] = hulls[k]->footprint();
  };
  for (int pass = 0; pass < kPasses; ++pass) {
    bool any = false;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        const HullOverlap o = hullOverlap(_footprints[i], _footprints[j]);
        if (o.depth <= (pass == 0 ? 0.0f : kSlop)) continue;
        if (pass == 0 && !_touching[i * n + j]) {
          bump(*hulls[i], *hulls[j], o);
          _touching[i * n + j] = 1;
        }
        separate(*hulls[i], *hulls[j], o);
        moved(hulls[i], hulls[j]);
        any = true;
      }
    if (!any) break;
  }

  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (_touching[i * n + j])
        _touching[i * n + j] = hullOverlap(_footprints[i], _footprints[j]).depth > -kRearm;
}

}  // namespace Utilities
