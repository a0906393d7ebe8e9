#include "content/prefabs/RacePrefabs.h"

#include "content/Layers.h"
#include "content/art/JetSkiArt.h"
#include "content/art/Palette.h"
#include "content/course/CourseLayout.h"
#include "content/prefabs/EndScreens.h"
#include "content/rider/RiderAnimator.h"
#include "content/scenes/CourseVisuals.h"
#include "content/scenes/SeaLife.h"
#include "engine/anim/RigConstraint.h"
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
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/cameras/CameraLift.h"
#include "game/cameras/CameraPan.h"
#include "game/cameras/CameraSwitcher.h"
#include "game/cameras/FinishShot.h"
#include "game/opponents/ChildAnimator.h"
#include "game/opponents/OpponentMovement.h"
#include "game/opponents/OpponentPositionTrack.h"
#include "game/opponents/RigConstraint.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/NitrousOxide.h"
#include "game/race/NosMaster.h"
#include "game/race/PositionTrackerSO.h"
#include "game/race/PositioningMaster.h"
#include "game/race/StartOnStart.h"
#include "game/scenery/BoatWakeGenerator.h"
#include "game/scenery/ModelBob.h"
#include "game/scenery/NamePlateScale.h"
#include "game/scenery/WakeGenerator.h"
#include "game/ui/AlphaFade.h"
#include "game/ui/ClearOfText.h"
#include "game/ui/CountDownController.h"
#include "game/ui/HitEffectController.h"
#include "game/ui/JoystickView.h"
#include "game/ui/LapCounter.h"
#include "game/ui/PlacementCounter.h"
#include "game/ui/PortraitPlacement.h"
#include "game/ui/RiderClearance.h"
#include "game/ui/ShownWithText.h"
#include "game/ui/SpeedBarController.h"
#include "game/ui/StopWatchController.h"
#include "game/ui/TurnSignController.h"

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

engine::ui::UiRect& element(Runtime& r, SceneObject& parent, const char* name, glm::vec2 anchor,
                            glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto& o = r.createObject(name, &parent);
  auto& rect = o.addComponent<engine::ui::UiRect>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

engine::ui::Text& label(Runtime& r, SceneObject& parent, const char* name, const std::string& text,
                        float size, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                        glm::vec2 box,
                        engine::ui::TextAlign align = engine::ui::TextAlign::Centre) {
  auto& t = element(r, parent, name, anchor, pivot, position, box)
                .object()
                .addComponent<engine::ui::Text>();
  t.outlineColour = palette::kUiNavy;  // the game's type: navy-edged
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  return t;
}

std::shared_ptr<const engine::ui::Sprite> panelSprite() {
  static std::shared_ptr<const engine::ui::Sprite> sprite = engine::ui::SpritePainter::roundedPanel(
      64, 64, 16.0f, palette::rounded(palette::kNavy, 0.7f), engine::ui::SpritePainter::kWhite);
  return sprite;
}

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
  plate.addComponent<Utilities::NamePlateScale>();  // readable in a small window too
  plate.addComponent<engine::ui::CanvasGroup>();
  plate.addComponent<UI::ClearOfText>();  // fades behind the count-down (given with the HUD)
  plate.addComponent<engine::ui::UiRect>().sizeDelta = {150.0f, 34.0f};
  auto& back = element(r, plate, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 34})
                   .object()
                   .addComponent<engine::ui::Image>();
  back.sprite = panelSprite();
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
  return rig;
}

Hud buildHud(Runtime& r, const LevelData& level,
             const std::vector<Positioning::PositionTrackerSO*>& records) {
  using engine::ui::TextAlign;
  Hud hud;
  auto& canvasObject = r.createObject("HUD");
  canvasObject.addComponent<engine::ui::Canvas>().referenceResolution = {1280.0f, 720.0f};
  canvasObject.addComponent<engine::ui::UiRect>().stretchToParent();
  hud.canvas = &canvasObject;

  // Top left: "LAP 1/2".
  auto& lap = element(r, canvasObject, "LapDisplay", {0, 1}, {0, 1}, {24, -20}, {220, 64}).object();
  lap.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  label(r, lap, "Title", "LAP", 30.0f, {0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 50}, TextAlign::Left);
  label(r, lap, "Number", "1", 48.0f, {0, 0.5f}, {0, 0.5f}, {78, 2}, {44, 60}, TextAlign::Right);
  label(r, lap, "Total", "/" + std::to_string(level.totalLapCount), 30.0f, {0, 0.5f}, {0, 0.5f},
        {124, -4}, {60, 50}, TextAlign::Left);
  lap.addComponent<UI::LapCounter>().totalLapCount = level.totalLapCount;

  // Centre top: the count-down, fading to transparent between numbers.
  auto& countDown =
      element(r, canvasObject, "CountDown", {0.5f, 0.72f}, {0.5f, 0.5f}, {0, 0}, {400, 160})
          .object();
  auto& number =
      label(r, countDown, "Label", "", 140.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 160});
  number.colour = {1.0f, 1.0f, 1.0f, 0.0f};
  number.outlineWidth = 5.0f;
  countDown.addComponent<UI::CountDownController>();
  hud.countDown = &number;

  // HUD pieces are looked at, never touched: none of them may take the pointer from the
  // joystick.
  auto quiet = [](engine::SceneObject& o) {
    std::vector<engine::ui::Graphic*> graphics;
    o.getComponentsInChildren(graphics, true);
    for (auto* g : graphics) g->pointerTarget = false;
    if (auto* group = o.getComponent<engine::ui::CanvasGroup>()) group->blocksPointer = false;
  };
  auto hudPanel = [&](engine::SceneObject& parent, const char* name, glm::vec2 anchor,
                      glm::vec2 pivot, glm::vec2 position, glm::vec2 size) -> engine::ui::Image& {
    auto& back = element(r, parent, name, anchor, pivot, position, size)
                     .object()
                     .addComponent<engine::ui::Image>();
    back.sprite = panelSprite();
    back.type = engine::ui::ImageType::Sliced;
    back.borderScale = 0.75f;
    return back;
  };
  const glm::vec4 accent = palette::kAccent;
  Positioning::PositionTrackerSO& playerRecord =
      r.assets<Positioning::PositionTrackerSO>().get("Player");

  // Under the lap display: the race clock.
  auto& watch =
      element(r, canvasObject, "StopWatch", {0, 1}, {0, 1}, {18, -84}, {196, 50}).object();
  watch.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  hudPanel(watch, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {196, 50});
  label(r, watch, "Time", "00:00:00", 34.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 46});
  watch.addComponent<UI::StopWatchController>();
  quiet(watch);

  // Top right the place, big, with its ordinal and the field small; the cheers and warnings
  // go centre-top in big type.
  const int racers = static_cast<int>(level.opponents.size()) + 1;
  auto& placement =
      element(r, canvasObject, "Placement", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
  placement.getComponent<engine::ui::UiRect>()->stretchToParent();
  placement.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  hudPanel(placement, "Back", {1, 1}, {1, 1}, {-18, -16}, {180, 104});
  auto& place = label(r, placement, "Number", "", 92.0f, {1, 1}, {1, 1}, {-104, -18}, {70, 100},
                      TextAlign::Right);
  place.outlineWidth = 4.0f;
  auto& message =
      label(r, placement, "Message", "", 76.0f, {0.5f, 1}, {0.5f, 0.5f}, {0, -200}, {1000, 110});
  message.colour = accent;
  message.outlineWidth = 6.0f;
  message.shadowColour = palette::rounded(palette::kNavy, 0.6f);
  message.shadowOffset = {4.0f, -5.0f};
  message.object().setActive(false);
  hud.message = &message;
  auto& suffix = label(r, placement, "Suffix", "", 40.0f, {1, 1}, {0, 1}, {-104, -26}, {54, 44},
                       TextAlign::Left);
  suffix.outlineWidth = 3.0f;
  auto& total = label(r, placement, "Total", "/" + std::to_string(racers), 32.0f, {1, 1}, {0, 1},
                      {-104, -70}, {60, 40}, TextAlign::Left);
  total.colour = accent;
  // A place or nothing: the field's size waits for the first place.
  total.object().setActive(false);
  auto& totalView = placement.addComponent<UI::ShownWithText>();
  totalView.label = &place;
  totalView.shown = &total.object();
  placement.addComponent<UI::PlacementCounter>().playerPositionTracker = &playerRecord;
  quiet(placement);

  // Under the centre-top messages: the turn arrow, drawn pointing right. It sits off to the
  // right of child 0, so mirroring child 0 for a left turn also moves it to the left side,
  // beside the craft rather than over it.
  auto& turn =
      element(r, canvasObject, "TurnSign", {0.5f, 1}, {0.5f, 0.5f}, {0, -300}, {0, 0}).object();
  turn.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  static std::shared_ptr<const engine::ui::Sprite> arrowSprite =
      engine::ui::SpritePainter::arrow(256, accent, palette::kUiNavy, 10.0f);
  auto& mount = element(r, turn, "Arrow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
  element(r, mount, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {210, 0}, {150, 150})
      .object()
      .addComponent<engine::ui::Image>()
      .sprite = arrowSprite;
  turn.addComponent<UI::TurnSignController>();
  quiet(turn);

  // Bottom centre: the speed bar and its number.
  auto& speed =
      element(r, canvasObject, "SpeedBar", {0.5f, 0}, {0.5f, 0}, {0, 18}, {420, 64}).object();
  speed.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  auto& speedBack = hudPanel(speed, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 64});
  element(r, speedBack.object(), "Track", {0, 0.5f}, {0, 0.5f}, {18, 0}, {260, 22})
      .object()
      .addComponent<engine::ui::Image>()
      .colour = {1.0f, 1.0f, 1.0f, 0.18f};
  element(r, speed, "Fill", {0, 0.5f}, {0, 0.5f}, {18, 0}, {260, 22})
      .object()
      .addComponent<engine::ui::Image>()
      .colour = accent;
  label(r, speed, "Unit", "km/h", 22.0f, {1, 0.5f}, {1, 0.5f}, {-14, -6}, {52, 30},
        TextAlign::Left);
  label(r, speed, "Number", "0", 44.0f, {1, 0.5f}, {1, 0.5f}, {-68, 0}, {76, 56}, TextAlign::Right);
  speed.addComponent<UI::SpeedBarController>().playerPositionTracker = &playerRecord;
  // In portrait the centred bar would run into the joystick: bottom right instead.
  auto& speedPortrait = speed.addComponent<UI::PortraitPlacement>();
  speedPortrait.portraitAnchor = {1, 0};
  speedPortrait.portraitPivot = {1, 0};
  speedPortrait.portraitPosition = {-18, 18};
  quiet(speed);

  // Over a kicked opponent: a sticker that pops up; its rect spans the screen so the
  // picture's position is a screen point.
  auto& hit =
      element(r, canvasObject, "HitEffect", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
  hit.getComponent<engine::ui::UiRect>()->stretchToParent();
  static const std::vector<std::shared_ptr<const engine::ui::Sprite>> stickers = [] {
    std::vector<std::shared_ptr<const engine::ui::Sprite>> out;
    const auto font = engine::ui::Font::defaultFont();
    engine::ui::StickerStyle style;
    style.fill = palette::kUiAccent;
    style.outline = palette::kUiNavy;
    for (const char* word : {"POW!", "BAM!", "BOOM!", "WHAM!"})
      if (auto sprite = engine::ui::SpritePainter::stickerText(font.get(), word, 72.0f, style))
        out.push_back(std::move(sprite));
    return out;
  }();
  auto& picture = element(r, hit, "Picture", {0, 0}, {0.5f, 0}, {0, 0}, {220, 96});
  // One rect for every sticker: their mean size, so none is stretched by much.
  if (!stickers.empty()) {
    glm::vec2 sum(0.0f);
    for (const auto& sticker : stickers) sum += glm::vec2(sticker->width(), sticker->height());
    picture.sizeDelta = sum / float(stickers.size());
  }
  picture.object().transform().setLocalScale(glm::vec3(0.0f));
  picture.object().addComponent<engine::ui::Image>();
  hit.addComponent<UI::HitEffectController>().effectTextSprites = stickers;
  quiet(hit);
  // The big type and the picture keep off the rider (the craft is given once it is built).
  hud.clearance = &canvasObject.addComponent<UI::RiderClearance>();
  hud.clearance->messages = {&number, &message};
  hud.clearance->picture = &picture;

  // The success and fail screens, under the standings: the standings then read over the fail
  // screen's veil, and each screen lays its card out beside them.
  EndScreenLayouts endScreens = buildEndScreens(r, canvasObject, level);

  // The standings panel, off screen to the right until it slides in.
  auto& standings =
      element(r, canvasObject, "Standings", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 720})
          .object();
  standings.getComponent<engine::ui::UiRect>()->stretchToParent();
  standings.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  auto& dim = element(r, standings, "Dim", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4000, 4000})
                  .object()
                  .addComponent<engine::ui::Image>();
  dim.colour = {0.04f, 0.11f, 0.23f, 0.35f};  // the palette's navy, a shade off
  auto& panel =
      element(r, standings, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {1100, 0}, {600, 420}).object();
  auto& panelBack = panel.addComponent<engine::ui::Image>();
  // Nearly opaque: it stands over the race once the end screens have taken the dimming away,
  // and the name plates behind it must not show through the rows.
  static std::shared_ptr<const engine::ui::Sprite> standingsSprite =
      engine::ui::SpritePainter::roundedPanel(64, 64, 16.0f,
                                              palette::rounded(palette::kNavy, 0.92f),
                                              engine::ui::SpritePainter::kWhite);
  panelBack.sprite = standingsSprite;
  panelBack.type = engine::ui::ImageType::Sliced;
  auto& rows = element(r, panel, "Rows", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {560, 340}).object();
  label(r, panel, "Title", "STANDINGS", 40.0f, {0.5f, 1}, {0.5f, 1}, {0, -14}, {560, 50});
  static const char* places[] = {"1st", "2nd", "3rd", "4th", "5th"};
  for (int k = 0; k < 5; ++k) {
    auto& row =
        element(r, rows, "Row", {0.5f, 1}, {0.5f, 1}, {0, -8.0f - 66.0f * k}, {540, 58}).object();
    auto& band = element(r, row, "Band", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 58})
                     .object()
                     .addComponent<engine::ui::Image>();
    band.sprite = panelSprite();
    band.type = engine::ui::ImageType::Sliced;
    band.colour = k < 3 ? palette::rounded(palette::kAccent, 0.9f)
                        : palette::withAlpha(palette::kWhite, 0.5f);
    label(r, row, "Place", places[k], 34.0f, {0, 0.5f}, {0, 0.5f}, {18, 0}, {90, 50},
          TextAlign::Left);
    label(r, row, "Name", "", 32.0f, {0, 0.5f}, {0, 0.5f}, {104, 0}, {230, 50}, TextAlign::Left);
    // The race time ("--" still on the course) and the gap to the winner, filled at the end.
    label(r, row, "Time", "", 28.0f, {1, 0.5f}, {1, 0.5f}, {-100, 0}, {120, 50}, TextAlign::Right);
    label(r, row, "Gap", "", 22.0f, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {88, 50}, TextAlign::Right);
  }
  standings.addComponent<Positioning::PositioningMaster>().racePositionTrackers = records;
  quiet(standings);  // drawn over the end screens: their buttons take the pointer
  endScreens.besideStandings(panel.getComponent<engine::ui::UiRect>(), &dim);

  // Bottom left: the on-screen joystick.
  auto& stick =
      element(r, canvasObject, "Joystick", {0, 0}, {0.5f, 0.5f}, {150, 150}, {200, 200}).object();
  auto& ring = stick.addComponent<engine::ui::Image>();
  ring.sprite = engine::ui::SpritePainter::joystickRing(256, 14.0f);
  auto& knob = element(r, stick, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90})
                   .object()
                   .addComponent<engine::ui::Image>();
  knob.sprite = engine::ui::SpritePainter::joystickKnob(128, {1.0f, 1.0f, 1.0f, 0.9f},
                                                        palette::rounded(palette::kNavy, 0.8f));
  stick.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;  // until the player can steer
  stick.addComponent<engine::input::Joystick>();
  stick.addComponent<UI::JoystickView>();
  hud.joystick = &stick;

  // A navy curtain over the first frame that lifts in a quarter second.
  auto& curtain =
      element(r, canvasObject, "Curtain", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
  curtain.getComponent<engine::ui::UiRect>()->stretchToParent();
  auto& curtainImage = curtain.addComponent<engine::ui::Image>();
  curtainImage.colour = palette::kNavy;
  curtainImage.pointerTarget = false;
  curtain.addComponent<Utilities::AlphaFade>();
  return hud;
}

}  // namespace content
