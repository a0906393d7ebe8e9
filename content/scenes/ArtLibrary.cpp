/*
 * Supplies the meshes and the material that scenes are dressed with, and assembles islands from
 * them. Most meshes are built on first use and held in function statics, so callers share one
 * instance and a change to it shows wherever it is used. Meshes that depend on a colour, width or
 * seed are asked of the art functions on each call instead.
 */
#include "content/scenes/ArtLibrary.h"

#include <map>

#include "content/art/CourseArt.h"
#include "content/art/JetSkiArt.h"
#include "content/art/Palette.h"
#include "content/art/RiderArt.h"
#include "content/art/SceneryArt.h"
#include "content/course/ConvexFootprint.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"

namespace content::visuals {

std::shared_ptr<engine::render::Material> litMaterial() {
  static auto material = std::make_shared<engine::render::Material>("Lit");
  return material;
}

// Not held in a static, which would give every later caller the first one's colour.
MeshPtr hull(glm::vec4 colour) {
  return art::jetSkiHull(colour);
}
MeshPtr ramp() {
  static MeshPtr m = art::rampMesh();
  return m;
}
glm::vec3 rampSize() {
  return {art::kRampWidth, art::kRampHeight, art::kRampLength};
}
MeshPtr buoy() {
  static MeshPtr m = art::buoy();
  return m;
}
MeshPtr barrel() {
  static MeshPtr m = art::barrel();
  return m;
}
MeshPtr canister() {
  static MeshPtr m = art::nitroCanister();
  return m;
}
MeshPtr edgeBuoy() {
  static MeshPtr m = art::edgeBuoy();
  return m;
}
MeshPtr edgeFloat(bool white) {
  // Both colours are built on the first call, whichever is asked for.
  static MeshPtr w = art::edgeFloat(palette::kWhite), blue = art::edgeFloat(palette::kEdgeFloat);
  return white ? w : blue;
}
MeshPtr cloud() {
  static MeshPtr m = art::cloudPuff(3);
  return m;
}
MeshPtr prop(PropKind kind) {
  static std::map<PropKind, MeshPtr> cache;
  // A new kind starts as a null entry that the switch fills through this reference; a kind with no
  // case stays null.
  MeshPtr& m = cache[kind];
  if (m) return m;
  switch (kind) {
    case PropKind::Windsurfer:
      m = art::windsurfer();
      break;
    case PropKind::Surfboard:
      m = art::windsurfer(palette::kRacers[2]);
      break;
    case PropKind::Raft:
      m = art::barrel();
      break;
    case PropKind::Ball:
      m = art::buoy();
      break;
  }
  return m;
}

void placeIsland(engine::Runtime& r, engine::SceneObject& parent, const ConvexFootprint& land,
                 uint32_t seed) {
  // Starting inside out lets the first corner set both bounds. With no corners the minimums below
  // still give a small island at the origin.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& c : land.corners()) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  const glm::vec2 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  // The mesh is made round at the longer half extent, then squeezed to the footprint: halves of 10
  // and 5 m give radius 10 and scales 1 and 0.5. Halves of 1 m give radius 4 and scale 0.5, so 2 m
  // each way.
  const float radius = std::max(4.0f, std::max(half.x, half.y));
  auto& o = r.createObject("Island", &parent);
  o.transform().setPosition({mid.x, 0.0f, mid.y});
  o.transform().setLocalScale({std::max(half.x, 2.0f) / radius,
                               std::max(1.0f, land.height() / 4.0f),
                               std::max(half.y, 2.0f) / radius});
  auto& renderer = o.addComponent<engine::render::MeshRenderer>();
  renderer.setMesh(art::island(radius, seed));
  renderer.setSharedMaterial(litMaterial());
  static MeshPtr palm = art::palmTree(2);
  int n = 0;
  // The mesh's own radius and seed are used again so that the spots match its ground; as children,
  // the palms follow the island's scale.
  for (const glm::vec3& spot : art::islandPalmSpots(radius, seed)) {
    if (n++ >= 6) break;
    auto& p = r.createObject("Palm", &o);
    p.transform().setLocalPosition(spot);
    // n is already counted up here, so the palms turn 57, 114, 171 degrees and so on, and don't
    // all face alike.
    p.transform().setLocalRotation(engine::math::fromEuler(0.0f, 57.0f * float(n), 0.0f));
    auto& pr = p.addComponent<engine::render::MeshRenderer>();
    pr.setMesh(palm);
    pr.setSharedMaterial(litMaterial());
  }
}

MeshPtr gate(float width) {
  return art::startGate(width);
}
MeshPtr sign(bool left) {
  static MeshPtr l = art::turnSignPost(true), r = art::turnSignPost(false);
  return left ? l : r;
}

void dressRider(engine::Runtime& r, engine::SceneObject& rider, glm::vec4 colour) {
  art::attachRiderMeshes(r, rider, colour, litMaterial());
}

}  // namespace content::visuals
