#include "content/scenes/SeaLife.h"

#include <array>
#include <cmath>
#include <vector>

#include "content/AudioAssets.h"
#include "content/Layers.h"
#include "content/art/Palette.h"
#include "content/art/SceneryArt.h"
#include "content/course/CourseLayout.h"
#include "content/scenes/ArtLibrary.h"
#include "content/water/CausticTexture.h"
#include "content/water/CausticsShader.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFeatureHost.h"
#include "engine/render/Shader.h"
#include "game/race/Obstacle.h"
#include "game/scenery/BuoyManager.h"
#include "game/scenery/CloudManager.h"
#include "game/scenery/GenericRotation.h"
#include "game/scenery/MeshInstanceRenderer.h"
#include "game/scenery/SeaDrape.h"
#include "game/scenery/WakeShader.h"
#include "game/scenery/WindsurferManager.h"
#include "game/water/WaterSystemFeature.h"

namespace content {
namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::render::MeshRenderer;
using engine::render::ParticleSystem;

constexpr float kCloudLayerDrift = 0.25f;  // [Units: deg/s] the whole layer turning slowly
constexpr int kClouds = 16;
constexpr float kCloudNear = 2600.0f;  // [Units: m] from the course's middle
constexpr float kCloudFar = 4300.0f;   // [Units: m]
constexpr int kFleet = 6;              // windsurfers besides the level's own
constexpr float kFleetOffset = 16.0f;  // [Units: m] outside the walls
constexpr float kReachRadius = 28.0f;  // [Units: m] of the circles the fleet sails
constexpr float kReachTurn = 3.0f;     // [Units: deg/s] about 1.5 m/s round them

SceneObject& meshObject(Runtime& r, SceneObject& parent, const std::string& name,
                        std::shared_ptr<engine::render::Mesh> mesh) {
  auto& o = r.createObject(name, &parent);
  auto& renderer = o.addComponent<MeshRenderer>();
  renderer.setMesh(std::move(mesh));
  renderer.setSharedMaterial(visuals::litMaterial());
  return o;
}

// An effect whose emission mesh is in world space: its object at the world origin.
ParticleSystem& worldMeshEffect(Runtime& r, SceneObject& parent, const char* name) {
  auto& o = r.createObject(name, &parent);
  o.transform().setPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto& p = o.addComponent<ParticleSystem>();
  p.settings.shape.type = engine::render::EmitShape::MeshVertices;
  p.settings.simulationSpace = engine::render::SimulationSpace::World;
  return p;
}

// The edge buoys, one group: each rides the waves and now and then throws up a little spray.
void buildEdgeBuoys(Runtime& r, const CourseLayout& layout) {
  if (layout.edgeBuoys.empty()) return;
  auto& group = r.createObject("EdgeBuoys");
  for (const glm::vec3& p : layout.edgeBuoys)
    meshObject(r, group, "EdgeBuoy", visuals::edgeBuoy()).transform().setPosition(p);
  auto& spray = worldMeshEffect(r, group, "Spray");
  spray.settings.rateOverTime = 30.0f;
  spray.settings.startLifetime = {0.5f, 0.9f};
  spray.settings.startSpeed = {0.8f, 1.8f};
  spray.settings.startSize = {0.12f, 0.3f};
  spray.settings.gravityModifier = 0.5f;
  spray.settings.maxParticles = 120;
  spray.settings.colorOverLifetime =
      engine::render::Gradient(glm::vec4(1, 1, 1, 0.85f), glm::vec4(1, 1, 1, 0));
  group.addComponent<BuoyManager>().ps = &spray;
}

// The lines of floats along both edges, white and blue in turn: one group per colour, each
// riding the waves as the edge buoys do and drawn in one instanced draw. The group's last child
// is the buoy group's marker, drawn at no size.
void buildEdgeFloats(Runtime& r, const CourseLayout& layout) {
  if (layout.edgeFloats.empty()) return;
  for (const bool white : {true, false}) {
    auto& group = r.createObject(white ? "EdgeFloatsWhite" : "EdgeFloatsBlue");
    for (size_t i = 0; i < layout.edgeFloats.size(); ++i)
      if ((i / 2 % 2 == 0) == white)
        r.createObject("EdgeFloat", &group).transform().setPosition(layout.edgeFloats[i]);
    r.createObject("Marker", &group).transform().setLocalScale(glm::vec3(0.0f));
    group.addComponent<BuoyManager>();  // before the drawing, which takes where they went
    auto& instances = group.addComponent<Utilities::MeshInstanceRenderer>();
    instances.isMoving = true;
    instances.renderMesh = visuals::edgeFloat(white);
    instances.materials = {visuals::litMaterial()};
  }
}

// Every obstacle's float rides the waves on its own; its trigger volume stays where it is, so
// the race is the same. The last child of a group is not a buoy: a marker keeps the float in.
void floatObstacles(Runtime& r) {
  std::vector<Utilities::Obstacle*> obstacles;
  r.findComponents(obstacles);
  for (Utilities::Obstacle* obstacle : obstacles) {
    SceneObject& o = obstacle->object();
    if (o.childCount() == 0) continue;
    r.createObject("Anchor", &o);
    o.addComponent<BuoyManager>();
  }
}

// Clouds in a ring a few kilometres out, low over the horizon; the layer drifts round.
void cloudRing(Runtime& r, glm::vec2 mid) {
  auto& layer = r.createObject("CloudLayer");
  for (int i = 0; i < kClouds; ++i) {
    // Fixed, spread-out placements (the golden angle round the ring): the same every run.
    const float angle = 2.39996f * float(i);
    const float distance =
        kCloudNear + (kCloudFar - kCloudNear) * float((i * 7) % kClouds) / float(kClouds - 1);
    const float size = 26.0f + 5.0f * float((i * 5) % 7);  // times the 12 m puff
    const float elevation = glm::radians(2.0f + 0.55f * float((i * 3) % 8));
    const glm::vec3 at(mid.x + distance * std::sin(angle), distance * std::tan(elevation),
                       mid.y + distance * std::cos(angle));
    auto& cloud = meshObject(r, layer, "Cloud", art::cloudPuff(uint32_t(i + 1)));
    cloud.transform().setLocalPosition(at);
    cloud.transform().setLocalRotation(engine::math::fromEuler(0.0f, 40.0f * float(i), 0.0f));
    cloud.transform().setLocalScale(glm::vec3(size, size * 0.7f, size));
  }
  auto& clouds = layer.addComponent<CloudManager>();
  clouds.material = visuals::litMaterial();
  layer.addComponent<GenericRotation>().rotationVector = {0.0f, kCloudLayerDrift, 0.0f};
}

void buildClouds(Runtime& r, const CourseLayout& layout) {
  cloudRing(r, (layout.water.min + layout.water.max) * 0.5f);
}

// The rivals' colours, in another order.
std::shared_ptr<engine::render::Mesh> sailNumber(int k) {
  static const std::array<glm::vec4, 4> sails{palette::kRacers[1], palette::kRacers[4],
                                              palette::kRacers[2], palette::kRacers[3]};
  return art::windsurfer(sails[size_t(k) % sails.size()]);
}

// Open water: on the sea, at least `margin` outside the course and 8 m off any land.
bool openWater(const CourseLayout& layout, glm::vec3 p, float margin) {
  if (p.x < layout.water.min.x || p.x > layout.water.max.x || p.z < layout.water.min.y ||
      p.z > layout.water.max.y)
    return false;
  if (layout.centreLine.pastWalls(layout.centreLine.project(p)) < margin) return false;
  for (const auto* lands : {&layout.islands, &layout.shores})
    for (const ConvexFootprint& land : *lands)
      if (land.contains({p.x, p.z}) || land.distanceTo({p.x, p.z}) < 8.0f) return false;
  return true;
}

// A windsurfer beside the course at `distance`, on the `side` (+1 left), sailing slow circles
// out on open water where there is room for them; false when the spot is no open water.
bool addFleetSurfer(Runtime& r, const CourseLayout& layout, SceneObject& fleet, float distance,
                    float side, std::shared_ptr<engine::render::Mesh> mesh,
                    std::vector<engine::ObjectHandle>& surfers) {
  const CourseStation s = layout.centreLine.at(distance);
  const glm::vec3 outward = s.left * side;
  glm::vec3 at = s.position + outward * (0.5f * s.width + kFleetOffset);
  at.y = 0.0f;
  if (!openWater(layout, at, 0.75f * kFleetOffset)) return false;
  const glm::vec3 centre = at + outward * kReachRadius;
  bool room = true;
  for (int k = 0; k < 12 && room; ++k) {
    const float a = glm::radians(30.0f * float(k));
    room = openWater(layout, centre + kReachRadius * glm::vec3(std::sin(a), 0.0f, std::cos(a)),
                     0.75f * kFleetOffset);
  }
  SceneObject* parent = &fleet;
  if (room) {
    parent = &r.createObject("Reach", &fleet);
    parent->transform().setPosition(centre);
    parent->addComponent<GenericRotation>().rotationVector = {0.0f, kReachTurn * side, 0.0f};
  }
  auto& o = meshObject(r, *parent, "Windsurfer", std::move(mesh));
  o.transform().setPosition(at);
  // Along the circle it sails (a turning parent carries it round), or across the course.
  const float yaw = room ? engine::math::yawOf(at - centre) + 90.0f * side
                         : layout.centreLine.headingAt(distance) + 90.0f * side + 20.0f;
  o.transform().setRotation(engine::math::fromEuler(0.0f, yaw, 0.0f));
  surfers.emplace_back(&o);
  return true;
}

// The level's windsurfers and a small fleet along the course, bobbing on the waves for the
// whole level, race included.
void buildWindsurfers(Runtime& r, const CourseLayout& layout) {
  auto& fleet = r.createObject("Windsurfers");
  auto& manager = fleet.addComponent<Skerry::WindsurferManager>();
  auto sail = [](int k) { return sailNumber(k); };
  int k = 0;
  for (const PropPlacement& prop : layout.props) {
    if (prop.kind != PropKind::Windsurfer) continue;
    auto& o = meshObject(r, fleet, "Windsurfer", sail(k++));
    o.transform().setPosition(prop.position);
    o.transform().setRotation(engine::math::fromEuler(0.0f, prop.yawDegrees, 0.0f));
    manager.surfers.emplace_back(&o);
  }
  const float lap = layout.lapLength();
  for (int i = 0; i < kFleet && lap > 0.0f; ++i) {
    const float distance = lap * (float(i) + 0.35f) / float(kFleet);
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    if (addFleetSurfer(r, layout, fleet, distance, side, sail(k), manager.surfers) ||
        addFleetSurfer(r, layout, fleet, distance, -side, sail(k), manager.surfers))
      ++k;
  }
}

// The islands' palms in one instanced draw: their own renderers go dark, placeholders keep
// where they stood (with their islands' stretch as their scale).
void instancePalms(Runtime& r) {
  std::vector<MeshRenderer*> renderers;
  r.findComponents(renderers);
  std::shared_ptr<engine::render::Mesh> palm;
  SceneObject* group = nullptr;
  for (MeshRenderer* renderer : renderers) {
    SceneObject& o = renderer->object();
    if (o.name() != "Palm" || !renderer->mesh()) continue;
    if (!group) {
      palm = renderer->mesh();
      group = &r.createObject("Palms");
    }
    if (renderer->mesh() != palm) continue;
    auto& placeholder = r.createObject("Palm", group);
    placeholder.transform().setPositionAndRotation(o.transform().position(),
                                                   o.transform().rotation());
    placeholder.transform().setLocalScale(o.transform().lossyScale());
    renderer->setEnabled(false);
  }
  if (!group) return;
  auto& instances = group->addComponent<Utilities::MeshInstanceRenderer>();
  instances.renderMesh = palm;
  instances.materials = {visuals::litMaterial()};
}

}  // namespace

std::shared_ptr<engine::render::Material> wakeMaterial() {
  static std::shared_ptr<engine::render::Material> material = [] {
    auto m = std::make_shared<engine::render::Material>(Skerry::WakeShader::get());
    // After the other lines: foam on the water shows over the guide line painted on it.
    m->setRenderQueue(engine::render::RenderQueue::Transparent + 1);
    return m;
  }();
  return material;
}

Skerry::ObjectTemplate wakeLineTemplate() {
  return [](Runtime& r) -> SceneObject& {
    auto& o = r.createObject("WakeLine");
    o.setLayer(layers::kWater);  // on the water: left out of the sea's own reflection
    auto& line = o.addComponent<engine::render::LineRenderer>();
    line.style.alignment = engine::render::LineAlignment::FlatOnWater;
    line.style.width = 1.0f;
    // Narrow at the stern, three times as wide where the points are oldest.
    line.style.widthOverLength = engine::render::Curve({{0.0f, 0.45f}, {0.2f, 1.1f}, {1.0f, 3.2f}});
    // Brightest at the stern, fading out with age (art direction: 60-90 % white).
    line.style.colorOverLength = engine::render::Gradient({{0.0f, glm::vec4(1, 1, 1, 0.9f)},
                                                           {0.35f, glm::vec4(1, 1, 1, 0.6f)},
                                                           {1.0f, glm::vec4(1, 1, 1, 0.0f)}});
    line.material = wakeMaterial();
    return o;
  };
}

void buildWaterSystem(Runtime& r) {
  registerCausticsShader();
  auto feature = std::make_shared<WaterSystem::WaterSystemFeature>();
  feature->causticTextureMaker = [dir = assetDirectory()] { return loadCausticTexture(dir); };
  feature->seaLayers = 1u << layers::kWater;
  r.createObject("WaterSystem")
      .addComponent<engine::render::RenderFeatureHost>()
      .setFeature(std::move(feature));
}

void buildCloudsAround(Runtime& r, glm::vec2 centre) {
  cloudRing(r, centre);
}

void buildWindsurfersAt(Runtime& r, std::span<const glm::vec3> placesAndYaws) {
  auto& fleet = r.createObject("Windsurfers");
  auto& manager = fleet.addComponent<Skerry::WindsurferManager>();
  int k = 0;
  for (const glm::vec3& p : placesAndYaws) {
    auto& o = meshObject(r, fleet, "Windsurfer", sailNumber(k++));
    o.transform().setPosition({p.x, 0.0f, p.y});
    o.transform().setRotation(engine::math::fromEuler(0.0f, p.z, 0.0f));
    manager.surfers.emplace_back(&o);
  }
}

void buildSeaLife(Runtime& r, const CourseLayout& layout) {
  r.createObject("WakeDrape").addComponent<Skerry::SeaDrape>().material = wakeMaterial();
  buildEdgeBuoys(r, layout);
  buildEdgeFloats(r, layout);
  floatObstacles(r);
  buildClouds(r, layout);
  buildWindsurfers(r, layout);
  instancePalms(r);
}

}  // namespace content
