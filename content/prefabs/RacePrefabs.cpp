#include "content/prefabs/RacePrefabs.h"

#include "content/Layers.h"
#include "content/art/JetSkiArt.h"
#include "content/art/Palette.h"
#include "content/course/CourseLayout.h"
#include "content/prefabs/hud/HudKit.h"
#include "content/rider/RiderAnimator.h"
#include "content/scenes/CourseVisuals.h"
#include "content/scenes/SeaLife.h"
#include "engine/anim/RigConstraint.h"
#include "engine/audio/AudioSource.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/ImpulseListener.h"
#include "engine/cameras/ImpulseSource.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/cameras/CameraLift.h"
#include "game/cameras/CameraPan.h"
#include "game/cameras/CameraSwitcher.h"
#include "game/cameras/FinishShot.h"
#include "game/opponents/ChildAnimator.h"
#include "game/opponents/OpponentEngineSound.h"
#include "game/race/Hull.h"
#include "game/opponents/OpponentMovement.h"
#include "game/opponents/OpponentPositionTrack.h"
#include "game/opponents/RigConstraint.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/NitrousOxide.h"
#include "game/race/NosMaster.h"
#include "game/race/PositionTrackerSO.h"
#include "game/race/StartOnStart.h"
#include "game/scenery/BoatWakeGenerator.h"
#include "game/scenery/ModelBob.h"
#include "game/scenery/NamePlateScale.h"
#include "game/scenery/WakeGenerator.h"
#include "game/ui/ClearOfText.h"
#include "game/ui/JoystickView.h"

namespace content {
namespace {

using engine::Runtime;
using engine::SceneObject;

// A craft's body: one box collider over the hull, moved by the game (kinematic).
void addCraftBody(SceneObject& craft) {
  auto& box = craft.addComponent<engine::BoxCollider>();
  box.setCenter({0.0f, 0.6f, 0.0f});
  box.setSize({1.2f, 1.2f, 2.8f});
  craft.addComponent<engine::Rigidbody>().setKinematic(true);
  craft.addComponent<engine::nav::NavAgent>().updatePosition = false;
  craft.addComponent<Utilities::Hull>();  // before the movement, which reads it
}

engine::render::ParticleSystem& spray(Runtime& r, SceneObject& parent, const char* name,
                                      glm::vec3 at, glm::vec3 direction) {
  auto& o = r.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalRotation(engine::math::lookRotation(direction));
  auto& p = o.addComponent<engine::render::ParticleSystem>();
  p.settings.playOnAwake = false;
  p.settings.looping = true;
  p.settings.rateOverTime = 70.0f;
  p.settings.gravityModifier = 1.2f;
  p.settings.startLifetime = {0.35f, 0.6f};
  p.settings.startSpeed = {3.0f, 5.5f};
  p.settings.startSize = {0.15f, 0.35f};
  p.settings.simulationSpace = engine::render::SimulationSpace::World;
  p.settings.colorOverLifetime =
      engine::render::Gradient(glm::vec4(1, 1, 1, 0.9f), glm::vec4(1, 1, 1, 0));
  return p;
}

engine::render::ParticleSystem& burst(Runtime& r, SceneObject& parent, const char* name,
                                      int count) {
  auto& o = r.createObject(name, &parent);
  auto& p = o.addComponent<engine::render::ParticleSystem>();
  p.settings.playOnAwake = false;
  p.settings.looping = false;
  p.settings.duration = 1.0f;
  p.settings.rateOverTime = 0.0f;
  p.settings.bursts = {{0.0f, count, 1, 0.0f}};
  p.settings.gravityModifier = 1.0f;
  p.settings.startLifetime = {0.6f, 1.2f};
  p.settings.startSpeed = {3.0f, 7.0f};
  p.settings.startSize = {0.15f, 0.4f};
  p.settings.shape.radius = 0.8f;
  p.settings.simulationSpace = engine::render::SimulationSpace::World;
  p.settings.colorOverLifetime = engine::render::Gradient(glm::vec4(1.0f), glm::vec4(1, 1, 1, 0));
  return p;
}

// The stern's wash while the race runs: white water thrown up behind the jet. StartOnStart
// plays it at the start, stops it while the player is in the air and at the finish.
void addWash(SceneObject& exhaust) {
  exhaust.transform().setLocalPosition({0.0f, 0.15f, -1.3f});
  exhaust.transform().setLocalRotation(engine::math::lookRotation({0.0f, 0.9f, -1.0f}));
  auto& p = exhaust.addComponent<engine::render::ParticleSystem>();
  p.settings.playOnAwake = false;
  p.settings.looping = true;
  p.settings.rateOverTime = 40.0f;
  p.settings.gravityModifier = 1.1f;
  p.settings.startLifetime = {0.35f, 0.6f};
  p.settings.startSpeed = {2.0f, 3.5f};
  p.settings.startSize = {0.18f, 0.4f};
  p.settings.shape.type = engine::render::EmitShape::Sphere;
  p.settings.shape.radius = 0.2f;
  p.settings.maxParticles = 60;
  p.settings.simulationSpace = engine::render::SimulationSpace::World;
  p.settings.colorOverLifetime =
      engine::render::Gradient(glm::vec4(1, 1, 1, 0.8f), glm::vec4(1, 1, 1, 0));
  exhaust.addComponent<Utilities::StartOnStart>();
}

// A splash over the bow when it meets a steep crest (ModelBob emits it).
engine::render::ParticleSystem& bowSplash(Runtime& r, SceneObject& model) {
  auto& p = burst(r, model, "BowSplash", 0);
  p.object().transform().setLocalPosition({0.0f, 0.0f, 1.2f});
  p.settings.bursts.clear();
  p.settings.startLifetime = {0.4f, 0.8f};
  p.settings.startSpeed = {2.5f, 4.5f};
  p.settings.startSize = {0.15f, 0.35f};
  p.settings.shape.type = engine::render::EmitShape::Sphere;
  p.settings.shape.radius = 0.5f;
  p.settings.colorOverLifetime =
      engine::render::Gradient(glm::vec4(1, 1, 1, 0.85f), glm::vec4(1, 1, 1, 0));
  return p;
}

// The jet-ski model with its rider: children hull 0, handlebar 1, rider 2, and the effects.
// The player's model holds the sprays (3, 4), confetti (5), the wash (6) and the landing splash
// (7); an opponent's the wash (3). The bow splash comes last. The model rides the drawn waves
// (ModelBob), which is added first so that it runs before the craft's own components.
SceneObject& buildModel(Runtime& r, SceneObject& craft, glm::vec4 colour, bool withEffects) {
  auto& model = r.createObject("JetSki", &craft);
  auto& bob = model.addComponent<Skerry::ModelBob>();
  bob.waterline = art::jetSkiWaterline();
  r.createObject("Hull", &model);
  r.createObject("Handlebar", &model);
  auto& surfer = rider::buildRider(r, model);
  surfer.setName("Surfer");
  surfer.transform().setLocalPosition(art::kRiderStand);
  if (withEffects) {
    spray(r, model, "LeftSpray", {-0.7f, 0.2f, -0.6f}, {-1.0f, 1.2f, -0.6f});
    spray(r, model, "RightSpray", {0.7f, 0.2f, -0.6f}, {1.0f, 1.2f, -0.6f});
    burst(r, model, "Confetti", 120);
    addWash(r.createObject("Exhaust", &model));
    burst(r, model, "Splash", 80);
  } else {
    addWash(r.createObject("Exhaust", &model));
  }
  bob.bowSplash = &bowSplash(r, model);
  addCraftVisual(r, model, surfer, colour);
  return model;
}

// One V-shaped wake, from both sides of the stern.
// [Units: m] between a wake's points: a racer's curves stay smooth at a metre, and half the
// points of the default spacing are half the lines to build and draw each frame.
constexpr float kWakeSpacing = 1.0f;
template <class Wake>
std::vector<Wake> sternWake() {
  Wake wake;
  wake.origin = {0.42f, 0.0f, -1.25f};  // [Units: m] the side +1 emitter, craft space
  return {wake};
}

using hud::element;
using hud::label;
using hud::panelSprite;

}  // namespace

glm::vec4 racerColour(int racer) {
  return palette::kRacers[static_cast<size_t>(racer) % std::size(palette::kRacers)];
}

SceneObject& buildPlayerCraft(Runtime& r, const LevelData& level,
                              Positioning::PositionTrackerSO& record, SceneObject* joystick) {
  auto& craft = r.createObject("Player");
  craft.setLayer(layers::kPlayer);
  addCraftBody(craft);
  auto& impulse = craft.addComponent<engine::cameras::ImpulseSource>();
  impulse.amplitude = {0.35f, 0.3f, 0.1f};
  impulse.duration = 0.5f;
  auto& cameraTarget = r.createObject("CameraTarget", &craft);
  cameraTarget.transform().setLocalPosition({0.0f, 1.2f, 0.0f});
  auto& model = buildModel(r, craft, racerColour(0), /*withEffects=*/true);
  cameraTarget.addComponent<Utilities::CameraLift>().model = &model;
  r.createObject("Wake", &craft);
  r.createObject("SideRayPoint", &craft).transform().setLocalPosition({0.0f, 0.5f, 1.4f});

  auto& p = craft.addComponent<Player::PlayerMovementAlt>();
  p.moveSpeed = level.player.moveSpeed;
  p.nosModifier = level.player.nosModifier;
  p.rotationSpeed = level.player.rotationSpeed;
  p.opponentLayer = layers::mask(layers::kOpponent);
  p.sideLayer = layers::mask(layers::kSide);
  p.joystick = joystick ? joystick->getComponent<engine::input::Joystick>() : nullptr;
  if (auto* view = joystick ? joystick->getComponent<UI::JoystickView>() : nullptr)
    view->player = &p;  // shown only while this craft can steer
  p.positionTracker = &record;
  // After the movement, so that its frame's update sees where the craft went.
  auto& wake = craft.addComponent<Skerry::WakeGenerator>();
  wake.wakes = sternWake<Skerry::WakeGenerator::Wake>();
  wake.wakePrefab = wakeLineTemplate();
  wake.genDistance = kWakeSpacing;
  return craft;
}

SceneObject& buildOpponent(Runtime& r, const LevelData& level, int index,
                           Positioning::PositionTrackerSO& record,
                           Positioning::PositionTrackerSO* playerRecord,
                           const std::vector<glm::vec3>& waypoints) {
  const OpponentData& data = level.opponents[static_cast<size_t>(index)];
  auto& waypointRoot = r.createObject("Waypoints" + std::to_string(index + 1));
  auto& craft = r.createObject("Opponent" + std::to_string(index + 1));
  craft.setLayer(layers::kOpponent);
  addCraftBody(craft);
  r.createObject("CameraTarget", &craft).transform().setLocalPosition({0.0f, 1.2f, 0.0f});
  r.createObject("Wake", &craft);
  auto& model = buildModel(r, craft, racerColour(index + 1), /*withEffects=*/false);
  auto& surfer = *model.child(2);
  surfer.addComponent<Opponents::ChildAnimator>();
  surfer.addComponent<Opponents::RigConstraint>().isLeft = index % 2 == 0;

  // The name plate over the craft: a small world-space canvas.
  auto& plate = r.createObject("TagPlate", &craft);
  plate.transform().setLocalPosition({0.0f, 3.2f, 0.0f});
  auto& canvas = plate.addComponent<engine::ui::Canvas>();
  canvas.mode = engine::ui::CanvasMode::WorldSpace;
  canvas.referenceDistance = 12.0f;
  canvas.minScale = 0.45f;
  canvas.maxScale = 1.0f;
  canvas.maxDistance = 160.0f;
  canvas.screenMargin = 8.0f;  // a rival by the window's edge keeps its whole plate in view
  plate.addComponent<Utilities::NamePlateScale>();  // readable in a small window too
  plate.addComponent<engine::ui::CanvasGroup>();
  plate.addComponent<UI::ClearOfText>();  // fades behind the count-down (given with the HUD)
  plate.addComponent<engine::ui::UiRect>().sizeDelta = {150.0f, 34.0f};
  auto& back = element(r, plate, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 34})
                   .object()
                   .addComponent<engine::ui::Image>();
  back.sprite = panelSprite(r);
  back.type = engine::ui::ImageType::Sliced;
  back.colour = racerColour(index + 1) * glm::vec4(1, 1, 1, 0.85f);
  label(r, plate, "Name", data.name, 20.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {-14, 0}, {110, 30});
  label(r, plate, "Position", "", 20.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {56, 0}, {34, 30});

  auto& m = craft.addComponent<Opponents::OpponentMovement>();
  auto& track = craft.addComponent<Opponents::OpponentPositionTrack>();
  track.positionTracker = &record;
  track.playerPositionTracker = playerRecord;
  track.totalLapCount = level.totalLapCount;
  m.moveSpeed = data.moveSpeed;
  m.startSpeed = data.startSpeed;
  m.rotationSpeed = data.rotationSpeed;
  m.positionTracker = &record;
  for (size_t i = 0; i < waypoints.size(); ++i) {
    auto& wp = r.createObject("Waypoint" + std::to_string(i), &waypointRoot);
    wp.transform().setPosition(waypoints[i]);
    m._wayPoints.emplace_back(&wp);
  }
  // Its engine, heard from where it is.
  auto& engineSource = craft.addComponent<engine::audio::AudioSource>();
  engineSource.setPlaced(true);
  engineSource.setFades(0.0f, 0.4f);
  auto& engineSound = craft.addComponent<Opponents::OpponentEngineSound>();
  engineSound.engineSource = &engineSource;
  engineSound.movement = &m;
  engineSound.startOffset = 0.137f * float(index + 1);
  auto& wake = craft.addComponent<Skerry::Boat::WakeGenerator>();
  wake._wakes = sternWake<Skerry::Boat::WakeGenerator::Wake>();
  wake._wakePrefab = wakeLineTemplate();
  wake._genDistance = kWakeSpacing;
  return craft;
}

SceneObject& buildNosMaster(Runtime& r, const CourseLayout& layout) {
  auto& master = r.createObject("NosMaster");
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < 3; ++s)
      r.createObject("Spot" + std::to_string(c * 3 + s), &master)
          .transform()
          .setPosition(layout.canisters[static_cast<size_t>(c)].spots[static_cast<size_t>(s)]);
  for (int c = 0; c < 2; ++c) {
    auto& can = r.createObject(c == 0 ? "CanisterA" : "CanisterB", &master);
    can.transform().setPosition(layout.canisters[static_cast<size_t>(c)].spots[0]);
    auto& box = can.addComponent<engine::BoxCollider>();
    box.setCenter({0.0f, 1.0f, 0.0f});
    box.setSize({2.5f, 2.5f, 2.5f});
    box.setTrigger(true);
    can.addComponent<Utilities::NitrousOxide>();
    addCanisterVisual(r, can);
  }
  master.addComponent<Utilities::NosMaster>();
  return master;
}

SceneObject& buildCameraRig(Runtime& r, SceneObject& player, const CourseLayout& layout) {
  using engine::cameras::VirtualCamera;
  SceneObject* target = player.child(0);
  auto& rig = r.createObject("CameraRig");
  auto cam = [&](const char* name, int priority, glm::vec3 offset, float fov, glm::vec3 damping) {
    auto& o = r.createObject(name, &rig);
    auto& v = o.addComponent<VirtualCamera>();
    v.setPriority(priority);
    v.follow = target;
    v.followOffset = offset;
    v.followDamping = damping;
    v.lookAt = target;
    v.fieldOfView = fov;
    return &v;
  };
  // Establishing shot: high, to the side of the grid and behind it, drifting sideways: the
  // field and the start gate ahead of it, the banner never between the lens and the racers.
  auto* start = cam("StartCamera", 40, {-11.0f, 8.0f, -13.0f}, 55.0f, glm::vec3(0.0f));
  start->object().addComponent<Utilities::CameraPan>().moveSpeed = 2.0f;
  // The count-down from just ahead of the rider; the finish from higher up, over the field
  // coming past.
  auto* idle = cam("IdleCamera", 20, {3.5f, 1.8f, 7.5f}, 50.0f, glm::vec3(0.3f));
  idle->object().addComponent<Utilities::FinishShot>().finishOffset = {4.0f, 5.0f, 7.0f};
  // Behind and over the rider, low enough to pass under the start banner with air to spare.
  auto* follow = cam("FollowCamera", 10, {0.0f, 2.6f, -8.0f}, 60.0f, {0.25f, 0.35f, 0.2f});
  follow->lookAtOffset = {0.0f, 0.5f, 0.0f};
  // Lower and closer than the follow camera, but over an opponent's head alongside.
  cam("NitroCamera", 10, {0.0f, 2.5f, -6.0f}, 75.0f, {0.2f, 0.3f, 0.12f});
  rig.addComponent<Utilities::CameraSwitcher>();

  auto& main = r.createObject("MainCamera");
  main.transform().setPosition(layout.grid[0].position + glm::vec3(0, 10, -20));
  auto& camera = main.addComponent<engine::Camera>();
  camera.farClip = 2500.0f;
  // The idle camera faces the rider from ahead, the follow camera sits behind: a blend
  // between them sweeps through the rider (at "GO!" and at the finish), so they cut. The
  // establishing shot cuts to the count-down too: the way between them crosses the start
  // gate, and a blend flew through its banner.
  main.addComponent<engine::cameras::CameraDirector>().blends = {
      {"IdleCamera", "FollowCamera", 0.0f},
      {"FollowCamera", "IdleCamera", 0.0f},
      {"StartCamera", "IdleCamera", 0.0f}};
  main.addComponent<engine::cameras::ImpulseListener>();
  main.addComponent<engine::audio::SoundListener>();
  return rig;
}

}  // namespace content
