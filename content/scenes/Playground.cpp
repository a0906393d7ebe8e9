/*
 * Builds the playground, one sea with four things to try: a slalom run from the origin along +z, a
 * physics boat, a leader with two followers, and a looped waypoint course. Each has its own build
 * function, and the main one wires their parts to the cameras, the screen and the director that
 * switches between views. The parts hold plain pointers to one another, so the objects have to
 * live as long as whatever refers to them. Order counts: the joystick comes before the followers,
 * the followers before their camera, and the end screens come last on the HUD.
 */
#include "content/settings/HudSettings.h"
#include "content/scenes/Playground.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/Layers.h"
#include "content/art/MeshBuilder.h"
#include "content/art/Palette.h"
#include "content/course/LevelData.h"
#include "content/prefabs/EndScreens.h"
#include "content/prefabs/PanelParts.h"
#include "content/rider/RiderAnimator.h"
#include "content/scenes/ArtLibrary.h"
#include "content/scenes/PlaygroundDirector.h"
#include "content/scenes/SeaLife.h"
#include "content/scenes/SlalomFinish.h"
#include "content/scenes/SlalomPilot.h"
#include "content/scenes/WaypointPacer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RigConstraint.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/MathConstants.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/SpritePainter.h"
#include "game/diagnostics/MaxLodOption.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/boat/BoatBuoyancy.h"
#include "game/boat/BoatControls.h"
#include "game/boat/BoatPadControls.h"
#include "game/scenery/BuoyManager.h"
#include "game/boat/BoatPlaceholder.h"
#include "game/boat/Engine.h"
#include "game/player/PlayerMovement.h"
#include "game/player/TargetFollower.h"
#include "game/player/TargetMovement.h"
#include "game/race/WaypointGizmos.h"
#include "game/race/WaypointGroup.h"
#include "game/ui/JoystickView.h"
#include "game/water/Floater.h"
#include "game/water/Water.h"

namespace content {
namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::render::hexColor;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// One flag behind a reference, read and written through the same call. It starts off and keeps its
// value from one build of the scene to the next.
bool& pilotOn() {
  static bool on = false;
  return on;
}

// ---- The slalom run, along +z from the origin -------------------------------------------

// Rows of buoys across the run, each with one opening; the mover drifts 6 m/s sideways, so
// 16 m between rows at 14 m/s leaves time to cross from one opening to the next.
const std::vector<SlalomPilot::Gate> kGates{{20.0f, 3.0f}, {36.0f, -3.0f}, {52.0f, 3.0f}};
// An opening is 7 m wide: one centred on x = 3 runs from -0.5 to 6.5, and one on -3 from -6.5 to
// 0.5. Between rows the mover has 16 / 14 = 1.14 s, in which it drifts about 6.9 m, a little more
// than the 6 m between centres. Change the speeds, the spacing or this width only together.
constexpr float kOpeningHalfWidth = 3.5f;  // [Units: m]
constexpr float kFenceLength = 18.0f;      // [Units: m] buoys on each side of an opening
constexpr float kRampStartZ = 64.0f;       // [Units: m]
constexpr float kFinishZ = 112.0f;         // [Units: m] past the jump's landing
// The boat's water, the followers' and the waypoint loop, beside the run.
const vec3 kBoatStart{42.0f, 0.3f, 8.0f};
const vec3 kLeaderStart{-40.0f, 0.25f, 10.0f};
// The waypoints reach 36 m from here in x and 44 m in z, so the loop covers x from 42 to 114 and z
// from 4 to 92. Its near side lies level in x with the boat's start.
const vec3 kCourseCentre{78.0f, 0.0f, 48.0f};

const vec4 kOrange = palette::kRacers[0];
const vec4 kTeal = palette::kRacers[2];
const vec4 kPurple = palette::kRacers[3];
const vec4 kYellow = palette::kRacers[4];
const vec4 kRed = palette::kRacers[1];

// With a parent the position is local, without one it is in world space. Yaw, in degrees, and
// scale are local in both cases.
SceneObject& meshObject(Runtime& r, SceneObject* parent, const std::string& name,
                        std::shared_ptr<engine::render::Mesh> mesh, vec3 at, float yaw = 0.0f,
                        vec3 scale = vec3(1.0f)) {
  auto& o = r.createObject(name, parent);
  if (parent)
    o.transform().setLocalPosition(at);
  else
    o.transform().setPosition(at);
  o.transform().setLocalRotation(engine::math::fromEuler(0.0f, yaw, 0.0f));
  o.transform().setLocalScale(scale);
  auto& renderer = o.addComponent<engine::render::MeshRenderer>();
  renderer.setMesh(std::move(mesh));
  renderer.setSharedMaterial(visuals::litMaterial());
  return o;
}

// The centre is in world space even when a parent is given, unlike the position passed to
// meshObject. Children added to the box later are placed relative to this centre. The tag is what
// tells the kinds of volume apart, as they share one shape.
SceneObject& triggerBox(Runtime& r, SceneObject* parent, const std::string& name, const char* tag,
                        vec3 centre, vec3 size) {
  auto& o = r.createObject(name, parent);
  o.transform().setPosition(centre);
  o.setTag(tag);
  auto& box = o.addComponent<engine::BoxCollider>();
  box.setSize(size);
  box.setTrigger(true);
  return o;
}

engine::ui::UiRect& rect(Runtime& r, SceneObject& parent, const char* name, vec2 anchor, vec2 pivot,
                         vec2 position, vec2 size) {
  auto& rect = r.createObject(name, &parent).addComponent<engine::ui::UiRect>();
  // Both anchors sit on one point, so the rectangle does not stretch with its parent and sizeDelta
  // is its full size.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

// Painted on first request and then shared by every sign and label. The cache goes by the key
// alone, so a different picture needs a key of its own.
std::shared_ptr<const engine::ui::Sprite> panelSprite(Runtime& r) {
  return engine::ui::SpriteCache::of(r).get("Playground/Panel", [] {
    return engine::ui::SpritePainter::roundedPanel(
        96, 96, 24.0f, palette::rounded(palette::kNavy, 0.7f), engine::ui::SpritePainter::kWhite);
  });
}

// A sign in the world: a navy panel with white text that faces the camera and stays legible.
SceneObject& sign(Runtime& r, SceneObject* parent, const std::string& text, vec3 at,
                  vec4 panel = palette::rounded(palette::kNavy, 0.7f), float width = 0.0f) {
  auto& o = r.createObject("Sign", parent);
  if (parent)
    o.transform().setLocalPosition(at);
  else
    o.transform().setPosition(at);
  auto& canvas = o.addComponent<engine::ui::Canvas>();
  canvas.mode = engine::ui::CanvasMode::WorldSpace;
  canvas.referenceDistance = 16.0f;
  canvas.minScale = 0.5f;
  canvas.maxScale = 1.0f;
  canvas.maxDistance = 220.0f;
  canvas.yieldToNearer = true;  // a far sign behind a near one waits its turn
  // Without a given width the panel grows with the text, 19 units a character plus 40: the 21
  // characters of "FOLLOW THE LEADER (3)" give 439. The count is in bytes, so text outside ASCII
  // would come out too wide.
  const float w = width > 0.0f ? width : 40.0f + 19.0f * static_cast<float>(text.size());
  o.addComponent<engine::ui::UiRect>().sizeDelta = {w, 46.0f};
  auto& back = rect(r, o, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {w, 46})
                   .object()
                   .addComponent<engine::ui::Image>();
  back.sprite = panelSprite(r);
  back.type = engine::ui::ImageType::Sliced;
  // The tint belongs to this image, not to the sprite, so one shared picture serves signs of every
  // colour.
  back.colour = panel;
  auto& label = rect(r, o, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {w - 12.0f, 40})
                    .object()
                    .addComponent<engine::ui::Text>();
  label.outlineColour = palette::kUiNavy;
  label.text = text;
  label.fontSize = 30.0f;
  return o;
}

// The board lies on its origin: the body runs from y = 0 to 0.1 and from z = -1.05 to 1.05, and
// the wedge carries on from there to 1.45 as the nose. The stripe goes from 0.099 to 0.111, partly
// sunk in the deck and partly above it, so the two surfaces never share a plane and flicker.
std::shared_ptr<engine::render::Mesh> surfboardMesh() {
  art::MeshBuilder b;
  b.box(art::place({0.0f, 0.05f, 0.0f}), {0.62f, 0.1f, 2.1f}, kOrange);
  b.box(art::place({0.0f, 0.105f, 0.0f}), {0.14f, 0.012f, 1.9f}, vec4(1.0f));  // the stripe
  b.wedge(art::place({0.0f, 0.05f, 1.25f}), {0.62f, 0.1f, 0.4f}, kOrange);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> markerSphere(vec4 colour, float radius) {
  art::MeshBuilder b;
  b.sphere(art::place(vec3(0.0f)), radius, 2, colour);
  return b.build();
}

// A single cloud for a crash. The steady rate is 0 and nothing plays on awake, so all the smoke
// comes from the one burst when the system is played. World space leaves the puff where it was
// released while its parent moves on, and the slightly negative gravity lets it rise.
engine::render::ParticleSystem& puff(Runtime& r, SceneObject& parent) {
  auto& o = r.createObject("Smoke", &parent);
  o.transform().setLocalPosition({0.0f, 0.6f, 0.5f});
  auto& p = o.addComponent<engine::render::ParticleSystem>();
  p.settings.playOnAwake = false;
  p.settings.looping = false;
  p.settings.duration = 1.0f;
  p.settings.rateOverTime = 0.0f;
  p.settings.bursts = {{0.0f, 60, 1, 0.0f}};
  p.settings.gravityModifier = -0.1f;
  p.settings.startLifetime = {0.8f, 1.6f};
  p.settings.startSpeed = {1.5f, 4.0f};
  p.settings.startSize = {0.4f, 0.9f};
  p.settings.shape.type = engine::render::EmitShape::Sphere;
  p.settings.shape.radius = 0.6f;
  p.settings.simulationSpace = engine::render::SimulationSpace::World;
  p.settings.colorOverLifetime =
      engine::render::Gradient(vec4(0.75f, 0.77f, 0.8f, 0.9f), vec4(0.75f, 0.77f, 0.8f, 0.0f));
  return p;
}

// What the director needs from the run. The runtime's objects own both components, and these are
// only pointers to them.
struct SlalomParts {
  PlayerMovement* mover = nullptr;
  SlalomFinish* finish = nullptr;
};

SlalomParts buildSlalom(Runtime& r) {
  auto& run = r.createObject("SlalomRun");
  // The rows: a fence of buoys on each side of the opening, one obstacle volume per fence.
  for (size_t row = 0; row < kGates.size(); ++row) {
    // The same gates are handed to the pilot at the end of the scene's build, so moving a row here
    // moves the pilot's aim with it.
    const SlalomPilot::Gate& g = kGates[row];
    for (const float side : {-1.0f, 1.0f}) {
      // For the gate at x = 3 and the right side, inner is 6.5 and middle 15.5, so the 18 m volume
      // spans 6.5 to 24.5 and begins exactly at the opening's edge.
      const float inner = g.centreX + side * kOpeningHalfWidth;
      const float middle = inner + side * kFenceLength * 0.5f;
      auto& fence =
          triggerBox(r, &run, "Fence", "Obstacle", {middle, 1.0f, g.z}, {kFenceLength, 2.0f, 1.6f});
      // Steps of 2 up to and including 18 give ten floats. The first stands at the opening and is
      // a barrel, which marks the way through, and the other nine are buoys. Steps of 2 are exact
      // in floating point, so the equality test and the last step hold.
      for (float d = 0.0f; d <= kFenceLength; d += 2.0f) {
        const bool edge = d == 0.0f;
        // Positions are relative to the volume, whose centre is 1 m up: subtracting middle gives x
        // from -9 to 9, and -1 brings the float back down to y = 0.
        meshObject(r, &fence, edge ? "Barrel" : "Buoy", edge ? visuals::barrel() : visuals::buoy(),
                   {inner + side * d - middle, -1.0f, 0.0f});
      }
      // The floats ride the waves as a course's do; the volume stays where it is. The last
      // child is the marker that keeps them in.
      r.createObject("Anchor", &fence);
      fence.addComponent<BuoyManager>();
    }
    // The factor scales all four components, so the panel becomes darker and more transparent at
    // once. The signs set under the run use world numbers as they are, because the run's object
    // stays at the origin.
    sign(r, &run, "GATE " + std::to_string(row + 1), {g.centreX, 3.2f, g.z + 0.5f}, kYellow * 0.8f,
         150.0f);
  }
  // The ramp: a wide volume, so that every run takes off whatever line it rode.
  triggerBox(r, &run, "RampStart", "RampStart", {0.0f, 1.0f, kRampStartZ - 1.0f},
             {40.0f, 3.0f, 1.5f});
  // The ramp is moved forward by half its length so that its near edge falls at z = 64. The
  // take-off volume covers z from 62.25 to 63.75, so the mover meets it just before the slope.
  const vec3 ramp = visuals::rampSize();
  meshObject(r, &run, "Ramp", visuals::ramp(), {0.0f, 0.0f, kRampStartZ + ramp.z * 0.5f});
  sign(r, &run, "RAMP: HANDS OFF, ENJOY THE JUMP", {9.0f, 3.5f, kRampStartZ - 6.0f});
  // Spans y from -1 to 9 and x from -30 to 30, so a mover that is still in the air or well off the
  // centre line also crosses it.
  auto& finish =
      triggerBox(r, &run, "Finish", "Finish", {0.0f, 4.0f, kFinishZ}, {60.0f, 10.0f, 2.0f});
  auto& finishLine = finish.addComponent<SlalomFinish>();
  meshObject(r, &run, "FinishGate", visuals::gate(24.0f), {0.0f, 0.0f, kFinishZ});
  sign(r, &run, "FINISH", {0.0f, 8.5f, kFinishZ}, kRed * 0.85f, 190.0f);
  sign(r, &run, "SLALOM: HOLD TO DRIFT RIGHT, LET GO TO DRIFT LEFT", {-9.0f, 3.5f, 6.0f});

  // The mover: board 0, surfer 1 (the rig turns sideways on the board), the puff and the
  // "SPLASH!" sign it shows on a crash, and its wake.
  auto& rider = r.createObject("SlalomRider");
  rider.transform().setPosition({0.0f, 0.2f, 0.0f});
  // Kinematic, so that forces and gravity do not move the rider and the movement code alone
  // decides where it goes.
  rider.addComponent<engine::Rigidbody>().setKinematic(true);
  auto& body = rider.addComponent<engine::BoxCollider>();
  // Half the height as the centre puts the box's bottom on the rider's origin, level with the
  // underside of the board.
  body.setSize({1.0f, 1.6f, 2.0f});
  body.setCenter({0.0f, 0.8f, 0.0f});
  meshObject(r, &rider, "Board", surfboardMesh(), vec3(0.0f));
  auto& surfer = rider::buildRider(r, rider);
  surfer.setName("Surfer");
  surfer.transform().setLocalPosition({0.0f, 0.11f, 0.0f});
  surfer.transform().setLocalRotation(
      engine::math::fromEuler(0.0f, PlayerMovement::kSurferYawUp, 0.0f));
  surfer.getComponent<engine::anim::RigConstraint>()->setWeight(0.0f);  // no handlebar here
  visuals::dressRider(r, surfer, kOrange);
  auto& smoke = puff(r, rider);
  auto& splash = sign(r, &rider, "SPLASH!", {0.0f, 3.4f, 0.0f}, kRed * 0.9f, 170.0f);
  splash.setActive(false);
  auto& wake = r.createObject("Wake", &rider);
  wake.transform().setLocalPosition({0.0f, 0.05f, -1.0f});
  auto& trail = wake.addComponent<engine::render::TrailRenderer>();
  trail.lifetime = 1.6f;
  trail.style.width = 0.5f;
  trail.style.alignment = engine::render::LineAlignment::FlatOnWater;
  trail.style.lift = 0.15f;
  trail.style.colorOverLength = engine::render::Gradient(vec4(1, 1, 1, 0), vec4(1, 1, 1, 0.6f));

  // The mover copies the roll of a probe that rides the waves where the mover is.
  auto& probe = r.createObject("WaveProbe");
  // The two refer to each other: the probe's target is the rider, and the mover takes its roll
  // from the probe. The probe must not become a child of the rider, as it would then inherit the
  // very roll it is there to supply.
  probe.addComponent<Skerry::BoatPlaceholder>().target = &rider;
  probe.addComponent<Skerry::Floater>().rocking = 0.8f;

  // Added once the trail, the probe, the smoke and the splash sign exist, because it is given
  // pointers to all of them.
  auto& mover = rider.addComponent<PlayerMovement>();
  mover.trailEffects = {&trail};
  mover.rollTarget = &probe;
  mover.Bind(surfer.getComponent<engine::anim::Animator>(), &smoke, &splash);
  return {&mover, &finishLine};
}

// ---- The physics boat --------------------------------------------------------------------

struct BoatParts {
  SceneObject* boat = nullptr;
  Skerry::BoatControls* controls = nullptr;
  Skerry::BoatPadControls* pad = nullptr;
  // Each looping sound made for the boat, gathered so that the director can handle them together.
  std::vector<engine::audio::AudioSource*> loops;
};

BoatParts buildBoat(Runtime& r) {
  BoatParts parts;
  auto& audio = engine::audio::AudioSystem::of(r);
  auto& boat = r.createObject("Boat");
  parts.boat = &boat;
  boat.transform().setPosition(kBoatStart);
  auto& body = boat.addComponent<engine::Rigidbody>();
  body.setMass(2000.0f);  // heavy enough that the keys' 10 kN m turn stays a turn, not a spin
  body.setDrag(0.6f);
  body.setAngularDrag(2.5f);
  auto& hullBox = boat.addComponent<engine::BoxCollider>();
  // The box reaches from y = -0.3 to 0.6 and 1.7 m fore and aft. The hull points below are set
  // against it: four lie just inside its lower corners and the fifth is in the middle of its
  // bottom. Change the two together, or the boat will float at a height that does not fit its
  // collider.
  hullBox.setSize({1.5f, 0.9f, 3.4f});
  hullBox.setCenter({0.0f, 0.15f, 0.0f});
  auto& floats = boat.addComponent<Skerry::BoatBuoyancy>();
  floats.body = &body;
  // Points at the bow, the stern and both sides let a wave lift one end or side more than the
  // other, which pitches and rolls the boat. One point in the middle could only raise and lower
  // it.
  floats.hullPoints = {{-0.65f, -0.25f, 1.4f},
                       {0.65f, -0.25f, 1.4f},
                       {-0.65f, -0.25f, -1.4f},
                       {0.65f, -0.25f, -1.4f},
                       {0.0f, -0.3f, 0.0f}};

  auto& model =
      meshObject(r, &boat, "Hull", visuals::hull(kTeal), {0.0f, -0.15f, 0.0f}, 0.0f, vec3(1.25f));
  auto& driver = rider::buildRider(r, model);
  // The driver is a child of the hull and so shares its scale of 1.25. A seat height of 0.44
  // becomes 0.55 above the hull's origin, and with the hull 0.15 down that is 0.40 above the
  // boat's. The driver is enlarged by the same factor.
  driver.transform().setLocalPosition({0.0f, 0.44f, -0.42f});
  visuals::dressRider(r, driver, kTeal);

  auto& engineObject = r.createObject("Engine", &boat);
  engineObject.transform().setLocalPosition({0.0f, 0.0f, -1.6f});
  auto& engine = engineObject.addComponent<Skerry::Engine>();
  engine.RB = &body;
  engine.enginePosition = {0.0f, -0.45f, -0.1f};  // the propeller, under the stern
  // Prepares a looping source on the given object and records it in the loops as well as returning
  // it, so a sound made this way also reaches the director. It does not start the sound. The
  // captures are references to this function's locals, so the lambda must not be kept after it
  // returns.
  auto loop = [&](SceneObject& on, const char* clip, float volume) {
    auto& s = on.addComponent<engine::audio::AudioSource>();
    s.setClip(audio.clip(clip));
    s.setLoop(true);
    s.setVolume(volume);
    parts.loops.push_back(&s);
    return &s;
  };
  engine.engineSound = loop(engineObject, "engine_loop", 0.45f);
  engine.waterSound = loop(boat, "water_loop", 0.35f);

  // A white wake on the water from the stern, so that speed and turns read from afar.
  auto& wake = r.createObject("Wake", &boat);
  wake.transform().setLocalPosition({0.0f, 0.0f, -1.8f});
  auto& trail = wake.addComponent<engine::render::TrailRenderer>();
  trail.lifetime = 2.5f;
  trail.style.width = 1.2f;
  trail.style.alignment = engine::render::LineAlignment::FlatOnWater;
  trail.style.lift = 0.2f;
  trail.style.colorOverLength = engine::render::Gradient(vec4(1, 1, 1, 0), vec4(1, 1, 1, 0.7f));

  parts.controls = &boat.addComponent<Skerry::BoatControls>();
  parts.pad = &boat.addComponent<Skerry::BoatPadControls>();
  parts.pad->boatEngine = &engine;

  // The boat's sign rides with it, upright, however the hull pitches and rolls.
  auto& marker = r.createObject("BoatMarker");
  marker.addComponent<Skerry::BoatPlaceholder>().target = &boat;
  // Starts the marker at the boat, so that its sign does not first appear at the origin.
  marker.transform().setPosition(kBoatStart);
  sign(r, &marker, "BOAT  (2)", {0.0f, 4.2f, 0.0f}, kTeal * 0.9f, 170.0f);
  // Has no parent, so this is a world position, (36, 3.8, 2), and the sign stays behind when the
  // boat leaves.
  sign(r, nullptr, "BOAT WATER: W/S THROTTLE, A/D TURN", kBoatStart + vec3(-6.0f, 3.5f, -6.0f));
  return parts;
}

// ---- The leader and its followers --------------------------------------------------------

void buildFollowers(Runtime& r, engine::input::Joystick* joystick) {
  auto& leader = r.createObject("Leader");
  leader.transform().setPosition(kLeaderStart);
  auto& move = leader.addComponent<Player::TargetMovement>();
  move.moveSpeed = 7.0f;
  move.rotationSpeed = 2.5f;
  // The joystick belongs to the HUD, which therefore has to be built before the leader.
  move.joystick = joystick;
  meshObject(r, &leader, "Hull", visuals::hull(kOrange), vec3(0.0f));
  sign(r, &leader, "LEADER", {0.0f, 2.6f, 0.0f}, kOrange * 0.85f, 140.0f);

  // One follows on the water 8 m behind in z; one slides along x only, on a rail across.
  auto& chaser = r.createObject("Follower");
  // Starts at z = 2, 8 m behind the leader's 10. That gap is the offset this follower is told to
  // keep.
  chaser.transform().setPosition(kLeaderStart + vec3(0.0f, 0.0f, -8.0f));
  auto& follow = chaser.addComponent<TargetFollower>();
  follow.targetTransform = &leader;
  follow.followOffset = true;
  follow.lockOnY = true;
  meshObject(r, &chaser, "Ball", markerSphere(kPurple, 0.8f), {0.0f, 0.5f, 0.0f});
  sign(r, &chaser, "FOLLOWER (X, Z)", {0.0f, 2.4f, 0.0f}, kPurple * 0.85f, 210.0f);

  auto& rail = r.createObject("RailFollower");
  rail.transform().setPosition(kLeaderStart + vec3(0.0f, 0.0f, -22.0f));
  // With y and z locked only x is free, so the ball stays on the line z = -12, where 10 - 22 puts
  // it. It starts at the leader's own x, so there is no sideways offset to keep.
  auto& slide = rail.addComponent<TargetFollower>();
  slide.targetTransform = &leader;
  slide.lockOnY = true;
  slide.lockOnZ = true;
  meshObject(r, &rail, "Ball", markerSphere(kYellow, 0.8f), {0.0f, 0.5f, 0.0f});
  sign(r, &rail, "RAIL FOLLOWER (X)", {0.0f, 2.4f, 0.0f}, kYellow * 0.8f, 230.0f);
  sign(r, nullptr, "FOLLOW THE LEADER (3)", kLeaderStart + vec3(0.0f, 4.0f, -4.0f));
}

// ---- The waypoint course -----------------------------------------------------------------

Skerry::WaypointGizmos& buildWaypointCourse(Runtime& r) {
  auto& groupObject = r.createObject("WaypointGroup");
  auto& group = groupObject.addComponent<Skerry::WaypointGroup>();
  group.WaypointGroupID = 1;
  group.Loop = true;
  group.NextWPradius = 4.0f;
  // Laid out as the editor would: the group's object goes where each waypoint should be.
  const int count = 8;
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / count;
    // An ellipse 72 m by 88 m, run clockwise seen from above with z upward: waypoint 0 is at (42,
    // 0, 48), waypoint 2 at (78, 0, 92) and waypoint 4 at (114, 0, 48). The order of creation is
    // the driving order, so reversing the sign of the sine would reverse the course.
    const vec3 at = kCourseCentre + vec3(-std::cos(a) * 36.0f, 0.0f, std::sin(a) * 44.0f);
    groupObject.transform().setPosition(at);
    group.CreateWaypoint();
    meshObject(r, nullptr, "WaypointBuoy", visuals::edgeBuoy(), at);
    sign(r, nullptr, "WP " + std::to_string(i), at + vec3(0.0f, 3.0f, 0.0f), kYellow * 0.75f,
         90.0f);
  }
  // Parked beside the start, where the next waypoint would go.
  groupObject.transform().setPosition(kCourseCentre + vec3(-36.0f, 0.0f, -12.0f));
  sign(r, nullptr, "WAYPOINT COURSE (4): G SHOWS ITS LINES",
       kCourseCentre + vec3(-36.0f, 5.0f, -12.0f));

  auto& lines = r.createObject("WaypointLines").addComponent<Skerry::WaypointGizmos>();
  lines.group = &group;
  lines.lift = 1.2f;    // over the swell's crests
  lines.width = 0.45f;  // readable from the course's camera, high above
  // The group's colour is built into the mesh here, so a later change of WaypointColour does not
  // reach this sphere.
  lines.solidSphere =
      &meshObject(r, nullptr, "NextWaypoint", markerSphere(group.WaypointColour, 1.0f), vec3(0.0f));
  // Hidden at first, because until it is moved to a waypoint it sits at the origin, in the
  // slalom's start.
  lines.solidSphere->setActive(false);

  // A pace boat lapping the course by the group's answers: closest, next, destination.
  auto& pacer = r.createObject("PaceBoat");
  pacer.transform().setPosition(kCourseCentre + vec3(-30.0f, 0.25f, -20.0f));
  auto& pace = pacer.addComponent<WaypointPacer>();
  pace.group = &group;
  meshObject(r, &pacer, "Hull", visuals::hull(kYellow), vec3(0.0f));
  sign(r, &pacer, "PACE BOAT", {0.0f, 2.6f, 0.0f}, kYellow * 0.8f, 160.0f);
  return lines;
}

// ---- Cameras and the screen --------------------------------------------------------------

engine::cameras::VirtualCamera& chaseCamera(Runtime& r, SceneObject& rig, const char* name,
                                            SceneObject& target, vec3 offset, float fov) {
  // The camera follows and looks at the same target. It aims 1 m above the target's origin, at the
  // figure rather than the waterline, and a negative z in the offset puts it behind.
  auto& v = r.createObject(name, &rig).addComponent<engine::cameras::VirtualCamera>();
  v.follow = &target;
  v.followOffset = offset;
  v.followDamping = {0.3f, 0.4f, 0.25f};
  v.lookAt = &target;
  v.lookAtOffset = {0.0f, 1.0f, 0.0f};
  v.fieldOfView = fov;
  return v;
}

// Returns the text and not the panel, so what a caller adds through object() lands on the text's
// object.
engine::ui::Text& hudLabel(Runtime& r, SceneObject& parent, const char* name, vec2 anchor,
                           vec2 position, vec2 size, float fontSize) {
  // The anchor serves as the pivot too, so the position is the gap from that edge or corner: (0.5,
  // 1) with -14 hangs the panel 14 units below the top centre.
  auto& panel = rect(r, parent, name, anchor, anchor, position, size);
  auto& back = panel.object().addComponent<engine::ui::Image>();
  back.sprite = panelSprite(r);
  back.type = engine::ui::ImageType::Sliced;
  // Neither panel nor text takes the pointer. The slalom is played by pressing anywhere, and a
  // label that caught the press would swallow it.
  back.pointerTarget = false;
  // Leaves 12 units free on the left and right of the text and 4 above and below.
  auto& text =
      rect(r, panel.object(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size - vec2(24.0f, 8.0f))
          .object()
          .addComponent<engine::ui::Text>();
  text.outlineColour = palette::kUiNavy;
  text.fontSize = fontSize;
  text.pointerTarget = false;
  return text;
}

}  // namespace

// Takes effect at the next build: the flag is read once while the scene is made, and changing it
// later neither adds nor removes a pilot.
void setPlaygroundPilot(bool on) {
  pilotOn() = on;
}

void buildPlayground(Runtime& r) {
  auto& sea = r.createObject("Sea");
  sea.setLayer(layers::kWater);  // left out of its own reflection
  // A livelier swell than the courses' for the boat to ride, low enough for the slalom board.
  WaterSystem::Data::WaterSurfaceData& waves = sea.addComponent<WaterSystem::Water>().surfaceData;
  waves._customWaves = true;
  // Each entry holds amplitude, direction, wavelength, a point and the flag that says whether the
  // point counts, here off for all. The amplitudes fall with the wavelength and add up to 0.35.
  // Raising them lifts the boat more but also brings the water nearer to the slalom's board, whose
  // height is fixed at 0.2.
  waves._waves = {{0.16f, 20.0f, 38.0f, vec2(0.0f), false},
                  {0.09f, 45.0f, 26.0f, vec2(0.0f), false},
                  {0.05f, -5.0f, 17.0f, vec2(0.0f), false},
                  {0.03f, 70.0f, 11.0f, vec2(0.0f), false},
                  {0.02f, 110.0f, 6.0f, vec2(0.0f), false}};
  waves._waterMaxVisibility = 45.0f;

  // What the race levels have on and over the sea: the water's render feature, the clouds on
  // the horizon and windsurfers out beyond the slalom and the boat's water.
  buildWaterSystem(r);
  // Half the course's x, 39, lies midway between the slalom and the waypoint loop, so the ring of
  // clouds suits both.
  buildCloudsAround(r, {kCourseCentre.x * 0.5f, 60.0f});
  static constexpr glm::vec3 kSurfers[] = {
      {-32.0f, 165.0f, 70.0f}, {38.0f, 190.0f, -50.0f}, {-78.0f, 120.0f, 115.0f},
      {135.0f, 115.0f, -80.0f}, {-20.0f, -45.0f, 200.0f}};
  buildWindsurfersAt(r, kSurfers);

  auto& hud = r.createObject("PlaygroundHUD");
  // Positions and sizes on the HUD below are given in units of this 1280 by 720 screen.
  hud.addComponent<engine::ui::Canvas>().referenceResolution = {1280.0f, 720.0f};
  hud.addComponent<engine::ui::UiRect>().stretchToParent();
  // The on-screen joystick for the leader, bottom left (shown in its view).
  auto& stick = rect(r, hud, "Joystick", {0, 0}, {0.5f, 0.5f}, {150, 190}, {200, 200}).object();
  stick.addComponent<engine::ui::Image>().sprite =
      engine::ui::SpritePainter::joystickRing(256, 14.0f);
  rect(r, stick, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90})
      .object()
      .addComponent<engine::ui::Image>()
      .sprite = engine::ui::SpritePainter::joystickKnob(128, {1.0f, 1.0f, 1.0f, 0.9f},
                                                        palette::rounded(palette::kNavy, 0.8f));
  auto& joystick = stick.addComponent<engine::input::Joystick>();
  stick.addComponent<UI::JoystickView>();
  hud.addComponent<HudSettings>().joystick = &stick;  // the player's side and sensitivity

  const SlalomParts slalom = buildSlalom(r);
  PlayerMovement& mover = *slalom.mover;
  BoatParts boat = buildBoat(r);
  // Needs the joystick made above, and must run before the follower camera is set up, since that
  // looks for the leader.
  buildFollowers(r, &joystick);
  auto& gizmos = buildWaypointCourse(r);

  auto& rig = r.createObject("CameraRig");
  auto& director = rig.addComponent<PlaygroundDirector>();
  using View = PlaygroundDirector::View;
  // Each view pairs a camera with its tab's title and its help text, so a new view needs an entry
  // here as well as a value in the enum.
  director.views[View::Slalom] = {
      &chaseCamera(r, rig, "SlalomCamera", mover.object(), {0.0f, 4.5f, -10.0f}, 60.0f), "SLALOM",
      "Hold the left mouse button (or a finger) to drift right, let go to drift left.\n"
      "Thread the three gates, then the ramp throws you over to the finish."};
  director.views[View::Boat] = {
      &chaseCamera(r, rig, "BoatCamera", *boat.boat, {0.0f, 4.0f, -11.0f}, 60.0f), "BOAT",
      "W / S throttle forward and back, A / D turn.\n"
      "Gamepad: right trigger or stick forward for throttle, left stick to steer."};
  // Found by the name that buildFollowers gives it. The name must stay the same in both places,
  // because the result is dereferenced just below.
  auto* leader = r.findObject("Leader");
  director.views[View::Followers] = {
      &chaseCamera(r, rig, "FollowerCamera", *leader, {0.0f, 14.0f, -20.0f}, 60.0f), "FOLLOWERS",
      "Point the way with the arrows, W/A/S/D, the left stick or the ring (bottom left):\n"
      "the leader turns toward it and never stops; the purple ball follows, the yellow one "
      "slides."};
  auto& overview = r.createObject("CourseCamera", &rig);
  overview.transform().setPosition(kCourseCentre + vec3(0.0f, 105.0f, -62.0f));
  // The camera stands at (78, 105, -14) and looks down along (0, -105, 50), so its middle ray
  // meets the water at z = 36, 12 m on the near side of the loop's centre. It has no target and
  // stays fixed.
  overview.transform().setRotation(
      engine::math::lookRotation(glm::normalize(vec3(0.0f, -105.0f, 50.0f))));
  auto& course = overview.addComponent<engine::cameras::VirtualCamera>();
  course.fieldOfView = 55.0f;
  director.views[View::Waypoints] = {
      &course, "WAYPOINTS",
      "Eight waypoints, looped: yellow rings mark each one and its radius, yellow lines the\n"
      "driving order, the red line closes the loop. The pace boat laps it; race it with the boat."};
  director.tabsText = &hudLabel(r, hud, "Views", {0.5f, 1.0f}, {0, -14}, {900, 50}, 26.0f);
  director.controlsText = &hudLabel(r, hud, "Controls", {0.5f, 0.0f}, {0, 14}, {1100, 112}, 22.0f);
  // The sea's detail (the level-of-detail bias, 0 to 7), top right: "-" and "+" or the keys
  // 9 and 0 step how far the sea's fine grid reaches, for trying the sea's cost and look.
  auto& detail = hudLabel(r, hud, "SeaDetail", {1.0f, 1.0f}, {-14, -76}, {300, 50}, 24.0f);
  detail.text = "SEA DETAIL";
  // Left-aligned to keep the panel's right end free for the level and its two buttons.
  detail.alignment = engine::ui::TextAlign::Left;
  auto& lod = detail.object().addComponent<Utilities::MaxLodOption>();
  // Centred at -101, the middle of a 50-high panel that starts at -76. Across, the minus button
  // covers -145 to -105, this number -100 to -60 and the plus button -55 to -15, each with a gap
  // of 5, all within the panel's right edge at -14.
  auto& shown = rect(r, hud, "SeaDetailLevel", {1.0f, 1.0f}, {0.5f, 0.5f}, {-80, -101}, {40, 40})
                    .object()
                    .addComponent<engine::ui::Text>();
  shown.outlineColour = palette::kUiNavy;
  shown.fontSize = 26.0f;
  shown.pointerTarget = false;
  lod.displayText = &shown;
  auto& less = panel::button(r, hud, "SeaDetailLess", "-", {-125, -101}, {40, 40});
  auto& more = panel::button(r, hud, "SeaDetailMore", "+", {-35, -101}, {40, 40});
  // The button helper is given no anchor, so both are tied to the top right corner here. Their
  // offsets only make sense from there.
  for (auto* b : {&less, &more}) {
    auto* at = b->object().getComponent<engine::ui::UiRect>();
    at->anchorMin = at->anchorMax = {1.0f, 1.0f};
  }
  // Capturing lod by reference reaches the component itself and not a local, so the listener still
  // works after this function has returned, for as long as the component lives.
  less.addListener([&lod] { lod.DecreaseLevel(); });
  more.addListener([&lod] { lod.IncreaseLevel(); });
  director.seaDetail = &lod;
  director.joystickObject = &stick;
  director.joystick = &joystick;
  director.boatControls = boat.controls;
  director.padControls = boat.pad;
  director.gizmos = &gizmos;
  director.loops = boat.loops;

  auto& main = r.createObject("MainCamera");
  main.transform().setPosition({0.0f, 5.0f, -10.0f});
  main.addComponent<engine::Camera>().farClip = 2500.0f;
  main.addComponent<engine::audio::SoundListener>();
  // The views above are only virtual cameras. This is the one real camera, and the position set
  // above is just where it starts.
  main.addComponent<engine::cameras::CameraDirector>();

  // The slalom's end screens, last so that they draw over the rest, in a group of their own
  // that the director shows in the slalom's view only.
  auto& screens = r.createObject("SlalomScreens", &hud);
  screens.addComponent<engine::ui::UiRect>().stretchToParent();
  director.slalomScreens = &screens.addComponent<engine::ui::CanvasGroup>();
  // The end screens expect a level, and the playground has none, so they get one with a name and
  // otherwise default values.
  LevelData level;
  level.name = "Playground";
  buildEndScreens(r, screens, level);
  director.slalomMover = &mover;
  director.slalomFinish = slalom.finish;

  if (pilotOn()) {
    auto& pilot = r.createObject("SlalomPilot").addComponent<SlalomPilot>();
    pilot.mover = &mover;
    pilot.gates = kGates;
  }
}

}  // namespace content
