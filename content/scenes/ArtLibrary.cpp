#include "content/scenes/ArtLibrary.h"

#include <map>

#include "content/course/ConvexFootprint.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"

namespace content::art {
namespace {

glm::vec4 hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}

// A box of the given size standing on y = 0, in one colour.
MeshPtr block(glm::vec3 size, glm::vec4 colour) {
  auto unit = engine::render::primitives::box();
  auto mesh = std::make_shared<engine::render::Mesh>();
  std::vector<glm::vec3> p = unit->positions();
  for (auto& v : p) v = (v + glm::vec3(0.0f, 0.5f, 0.0f)) * size;
  mesh->setPositions(std::move(p));
  mesh->setIndices(unit->indices());
  mesh->makeFlatShaded();
  mesh->setUniformColor(colour);
  return mesh;
}

}  // namespace

std::shared_ptr<engine::render::Material> litMaterial() {
  static auto material = std::make_shared<engine::render::Material>("Lit");
  return material;
}

MeshPtr hull(glm::vec4 colour) {
  return block({1.2f, 0.7f, 3.0f}, colour);
}
MeshPtr ramp() {
  static MeshPtr m = block(rampSize(), hex(0xffd166));
  return m;
}
glm::vec3 rampSize() {
  return {6.0f, 2.5f, 8.0f};
}
MeshPtr buoy() {
  static MeshPtr m = block({1.4f, 1.6f, 1.4f}, hex(0xef476f));
  return m;
}
MeshPtr barrel() {
  static MeshPtr m = block({1.2f, 1.4f, 1.2f}, hex(0xef476f));
  return m;
}
MeshPtr canister() {
  static MeshPtr m = block({1.0f, 1.6f, 1.0f}, hex(0x00e5ff));
  return m;
}
MeshPtr edgeBuoy() {
  static MeshPtr m = block({0.6f, 0.8f, 0.6f}, hex(0xffffff));
  return m;
}
MeshPtr cloud() {
  static MeshPtr m = block({6.0f, 2.0f, 4.0f}, glm::vec4(1.0f));
  return m;
}
MeshPtr prop(PropKind) {
  static MeshPtr m = block({0.8f, 3.0f, 2.5f}, hex(0xf2d7a0));
  return m;
}

void placeIsland(engine::Runtime& r, engine::SceneObject& parent, const ConvexFootprint& land,
                 uint32_t) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& c : land.corners()) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  auto& o = r.createObject("Island", &parent);
  const glm::vec2 mid = (lo + hi) * 0.5f;
  o.transform().setPosition({mid.x, -0.5f, mid.y});
  auto& renderer = o.addComponent<engine::render::MeshRenderer>();
  renderer.setMesh(block({hi.x - lo.x, land.height() + 0.5f, hi.y - lo.y}, hex(0xf2d7a0)));
  renderer.setSharedMaterial(litMaterial());
}

void dressRider(engine::Runtime&, engine::SceneObject&, glm::vec4) {}

}  // namespace content::art
