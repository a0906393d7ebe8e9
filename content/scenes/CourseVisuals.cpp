/*
 * Builds the drawn side of a course from its layout: the sea, the land and the props, and the
 * meshes of ramps, obstacles, canisters and craft. The two build functions create their own
 * top-level objects, while the visual helpers hang meshes under objects that the caller has
 * already made. Nearly every mesh passes through one placing helper, which gives it the common lit
 * material. Nothing is kept between calls, and what the sea needs later is copied for it, so the
 * layout may go once these functions return.
 */
#include "content/scenes/CourseVisuals.h"

#include "content/Layers.h"
#include "content/course/CourseLayout.h"
#include "content/scenes/ArtLibrary.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/SurfBoard.h"
#include "game/scenery/GuideLineLook.h"
#include "game/water/Floater.h"
#include "game/water/SeaDepthMap.h"
#include "game/water/Water.h"

namespace content {
namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::render::MeshRenderer;

// The position is local under a parent and in world space without one, while yaw (in degrees) and
// scale are set locally in both cases. The object is returned so that the caller can add behaviour
// to it.
SceneObject& place(Runtime& r, SceneObject* parent, const std::string& name,
                   std::shared_ptr<engine::render::Mesh> mesh, glm::vec3 at, float yaw = 0.0f,
                   glm::vec3 scale = glm::vec3(1.0f)) {
  auto& o = r.createObject(name, parent);
  if (parent)
    o.transform().setLocalPosition(at);
  else
    o.transform().setPosition(at);
  o.transform().setLocalRotation(engine::math::fromEuler(0.0f, yaw, 0.0f));
  o.transform().setLocalScale(scale);
  auto& renderer = o.addComponent<MeshRenderer>();
  renderer.setMesh(std::move(mesh));
  renderer.setSharedMaterial(visuals::litMaterial());
  return o;
}

// The floor under the course's sea: shallow along every island and shore, the open sea past
// their shelves. Only the picture reads it: it is made when the sea is first drawn.
WaterSystem::Water::DepthMapMaker seaFloor(const CourseLayout& layout) {
  // The outlines are copied here because the maker below runs later, when the layout may no longer
  // exist. Footprints without corners are left out.
  std::vector<std::vector<glm::vec2>> land;
  for (const auto* group : {&layout.islands, &layout.shores})
    for (const ConvexFootprint& f : *group)
      if (!f.empty()) land.push_back(f.corners());
  return [land = std::move(land), min = layout.water.min, max = layout.water.max] {
    WaterSystem::SeaDepthMap floor = WaterSystem::SeaDepthMap::build(min, max, land);
    return std::pair(std::move(floor.texture), floor.rect);
  };
}

// The level's sea over the sea's own defaults.
WaterSystem::Data::WaterSurfaceData surfaceData(const SeaData& sea) {
  // Starts from the defaults and replaces only the values the level gives, so an absent value and
  // one equal to the default come out the same.
  WaterSystem::Data::WaterSurfaceData out;
  WaterSystem::Data::BasicWaves& basic = out._basicWaveSettings;
  basic.numWaves = sea.waveCount.value_or(basic.numWaves);
  basic.amplitude = sea.waveAmplitude.value_or(basic.amplitude);
  basic.direction = sea.waveDirection.value_or(basic.direction);
  basic.wavelength = sea.waveLength.value_or(basic.wavelength);
  out.randomSeed = sea.seed.value_or(out.randomSeed);
  // One listed wave is enough to turn the custom set on. The basic settings above are filled in
  // either way.
  out._customWaves = !sea.customWaves.empty();
  // The last argument tells a given point from an absent one: rings at (0, 0) and no rings carry
  // the same vector and differ only in this flag.
  for (const SeaWaveData& w : sea.customWaves)
    out._waves.emplace_back(w.amplitude, w.direction, w.wavelength,
                            w.rings.value_or(glm::vec2(0.0f)), w.rings.has_value());
  out._waterMaxVisibility = sea.maxVisibility.value_or(out._waterMaxVisibility);
  out._foamSettings.foamType = sea.foamType.value_or(out._foamSettings.foamType);
  return out;
}

}  // namespace

void buildSea(Runtime& r, const CourseLayout& layout, const SeaData& sea) {
  auto& object = r.createObject("Sea");
  // Its own layer: the planar reflection leaves the sea out of its mirrored view.
  object.setLayer(layers::kWater);
  auto& water = object.addComponent<WaterSystem::Water>();
  water.surfaceData = surfaceData(sea);
  water.setDepthMap(seaFloor(layout));
}

void buildScenery(Runtime& r, const CourseLayout& layout) {
  auto& scenery = r.createObject("Scenery");
  for (size_t i = 0; i < layout.islands.size(); ++i)
    visuals::placeIsland(r, scenery, layout.islands[i], static_cast<uint32_t>(i + 1));
  // Island seeds count from 1 and shore seeds from 100, so the two ranges stay apart for up to 99
  // islands.
  for (size_t i = 0; i < layout.shores.size(); ++i)
    visuals::placeIsland(r, scenery, layout.shores[i], static_cast<uint32_t>(100 + i));
  // The edge buoys, the windsurfers and the clouds are sea life (buildSeaLife).
  for (const PropPlacement& prop : layout.props) {
    if (prop.kind == PropKind::Windsurfer) continue;
    auto& o = place(r, &scenery, "Prop", visuals::prop(prop.kind), prop.position, prop.yawDegrees);
    o.addComponent<Skerry::Floater>();
    o.addComponent<Utilities::SurfBoard>();
  }
  // Half extents are doubled to the full width, so 12 gives a gate 24 wide. Height is set to 0
  // whatever the height of the box's centre.
  const OrientedBox& lap = layout.lapLine;
  place(r, &scenery, "StartGate", visuals::gate(2.0f * lap.halfExtents.x),
        {lap.centre.x, 0.0f, lap.centre.z}, lap.yawDegrees);
  for (const TurnSign& sign : layout.turnSigns) {
    const OrientedBox& v = sign.volume;
    // A left turn puts the sign on the right and a right turn on the left. With a half width of 10
    // it stands 12.5 from the centre line, 2.5 outside the volume.
    const bool left = sign.direction == TurnDirection::Left;
    // Beside the course on the outside of the coming turn, facing the racers.
    const glm::vec3 side = v.right() * (v.halfExtents.x + 2.5f) * (left ? 1.0f : -1.0f);
    place(r, &scenery, "TurnSignPost", visuals::sign(left),
          glm::vec3(v.centre.x, 0.0f, v.centre.z) + side, v.yawDegrees + 180.0f);
  }
}

void addRampVisual(Runtime& r, SceneObject& ramp, const RampPlacement& placement) {
  auto& o = place(r, &ramp, "RampMesh", visuals::ramp(), glm::vec3(0.0f, -1.0f, 0.0f));
  // Dividing by the mesh's own size, axis by axis, makes it fill the placement: twice the width
  // gives an x scale of 2. The offset of -1 is the object's position, so this scale does not
  // stretch it.
  o.transform().setLocalScale(placement.size / visuals::rampSize());
}

void addObstacleVisual(Runtime& r, SceneObject& obstacle, ObstacleKind kind) {
  // Any kind other than a buoy is shown as a barrel, including one added to the enum later.
  place(r, &obstacle, "Mesh", kind == ObstacleKind::Buoy ? visuals::buoy() : visuals::barrel(),
        glm::vec3(0.0f, -0.8f, 0.0f));
}

void addCanisterVisual(Runtime& r, SceneObject& canister) {
  place(r, &canister, "Mesh", visuals::canister(), glm::vec3(0.0f, 0.4f, 0.0f));
}

void addCraftVisual(Runtime& r, SceneObject& model, SceneObject& rider, glm::vec4 colour) {
  // The hull has to be the model's first child. Without a child the hull mesh is skipped, but the
  // rider is still dressed.
  SceneObject* hull = model.child(0);
  if (hull) {
    auto& renderer = hull->addComponent<MeshRenderer>();
    renderer.setMesh(visuals::hull(colour));
    renderer.setSharedMaterial(visuals::litMaterial());
  }
  visuals::dressRider(r, rider, colour);
}

std::shared_ptr<engine::render::Material> guideLineMaterial() {
  // Each call makes a new material, so a property set on one does not change another caller's.
  auto material = std::make_shared<engine::render::Material>("Lines");
  return material;
}

}  // namespace content
