#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationService.h"
#include "game/audio/AudioManager.h"
#include "game/opponents/OpponentMovement.h"
#include "game/race/Hull.h"
#include "game/race/HullContacts.h"

using Utilities::Hull;
using Utilities::HullContacts;
using Utilities::HullFootprint;
using Utilities::hullOverlap;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

HullFootprint at(float x, float z, float headingDegrees = 0.0f) {
  HullFootprint f;
  f.centre = {x, z};
  const float a = glm::radians(headingDegrees);  // from +z towards +x
  f.heading = {std::sin(a), std::cos(a)};
  return f;
}

}  // namespace

// Two jet skis (2.8 m long, 1.2 m in the beam) in the ways they meet on the course; the depth is
// the same seen from either, the normal reversed.
TEST(HullOverlap, DepthAndWayApartForEveryKindOfMeeting) {
  struct Case {
    const char* what;
    HullFootprint a, b;
    float depth;
    glm::vec2 normal;
  } cases[] = {
      {"alongside, 1 m apart", at(0, 0), at(1.0f, 0), 0.2f, {1, 0}},
      {"alongside, half a length ahead", at(0, 0), at(-0.9f, 1.4f), 0.3f, {-1, 0}},
      {"alongside with air between", at(0, 0), at(1.3f, 0), -0.1f, {1, 0}},
      {"nose into the stern", at(0, 0), at(0, 2.5f), 0.3f, {0, 1}},
      {"across the bow", at(0, 0), at(0, 1.6f, 90.0f), 0.4f, {0, 1}},
      {"head on, offset", at(0, 0), at(0.6f, 1.4f, 180.0f), 0.6f, {1, 0}},
      {"one on the other: apart to the first's right", at(0, 0), at(0, 0), 1.2f, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto ab = hullOverlap(c.a, c.b);
    EXPECT_NEAR(ab.depth, c.depth, 1e-4f);
    EXPECT_NEAR(ab.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(ab.normal.y, c.normal.y, 1e-4f);
    if (c.a.centre != c.b.centre) {
      const auto ba = hullOverlap(c.b, c.a);
      EXPECT_NEAR(ba.depth, ab.depth, 1e-4f);
      EXPECT_NEAR(ba.normal.x, -ab.normal.x, 1e-4f);
      EXPECT_NEAR(ba.normal.y, -ab.normal.y, 1e-4f);
    }
  }
}

namespace {

// Craft with hulls on open water (or on a strip of mesh), the contacts after them, and an
// audio manager that records what it plays.
struct Contacts : ::testing::Test {
  engine::Runtime r;
  engine::audio::AudioSystem& audio = engine::audio::AudioSystem::of(r);
  Managers::AudioManager* sound = nullptr;
  HullContacts* contacts = nullptr;
  std::vector<Hull*> hulls;

  void SetUp() override {
    auto& root = r.createObject("AudioManager");
    sound = &root.addComponent<Managers::AudioManager>();
    sound->anotherSfxSource =
        &r.createObject("AnotherSfx", &root).addComponent<engine::audio::AudioSource>();
    sound->bumpSound = audio.addClip(
        engine::audio::AudioClip::fromSamples(std::vector<float>(800, 0.1f), 1, 8000, "bump"));
  }
  // A strip of water x in -halfWidth..halfWidth.
  void strip(float halfWidth) {
    engine::nav::NavMeshInput sea;
    sea.vertices = {
        {-halfWidth, 0, -300}, {halfWidth, 0, -300}, {-halfWidth, 0, 300}, {halfWidth, 0, 300}};
    sea.indices = {0, 2, 1, 1, 2, 3};
    engine::nav::NavigationService::of(r).setMesh(engine::nav::NavMesh::bake(sea));
  }
  Hull& craft(const std::string& name, float x, float z, float headingDegrees = 0.0f) {
    auto& o = r.createObject(name);
    o.transform().setPosition({x, 0.0f, z});
    o.transform().setRotation(engine::math::fromEuler(0, headingDegrees, 0));
    hulls.push_back(&o.addComponent<Hull>());
    return *hulls.back();
  }
  void meet(Hull* player = nullptr) {
    contacts = &r.createObject("HullContacts").addComponent<HullContacts>();
    contacts->hulls = hulls;
    contacts->playerHull = player;
  }
  float deepest() const {
    float d = -1e9f;
    for (size_t i = 0; i < hulls.size(); ++i)
      for (size_t j = i + 1; j < hulls.size(); ++j)
        d = std::max(d, hullOverlap(hulls[i]->footprint(), hulls[j]->footprint()).depth);
    return d;
  }
  int bumpSounds() const {
    int n = 0;
    for (const auto& rec : *audio.device().records())
      n += rec.op == engine::audio::AudioOp::PlayOneShot && rec.clip == "bump";
    return n;
  }
  static glm::vec3 pos(const Hull& h) { return h.transform().position(); }
};

}  // namespace

// Alongside: both go sideways by half the overlap in the frame they meet, lose a little speed
// for a moment and drift on apart; one bump, heard because the player is one of them.
TEST_F(Contacts, AlongsideBothGiveWaySidewaysAndSlowForAMoment) {
  Hull& a = craft("Player", 0.0f, 0.0f);
  Hull& b = craft("Rival", 1.0f, 0.0f);
  meet(&a);
  r.runFrame(kFrame);
  EXPECT_LE(deepest(), HullContacts::kSlop);
  EXPECT_NEAR(pos(a).z, 0.0f, 1e-5f) << "nothing along the heading";
  EXPECT_NEAR(pos(b).z, 0.0f, 1e-5f);
  EXPECT_NEAR(-pos(a).x, pos(b).x - 1.0f, 1e-4f) << "shared evenly";
  EXPECT_EQ(contacts->bumps(), 1);
  EXPECT_EQ(bumpSounds(), 1);
  EXPECT_NEAR(a.speedFactor(), Hull::kBumpSpeedFactor, 0.01f);
  EXPECT_NEAR(b.speedFactor(), Hull::kBumpSpeedFactor, 0.01f);

  for (int f = 0; f < 60; ++f) r.runFrame(kFrame);
  EXPECT_FLOAT_EQ(a.speedFactor(), 1.0f) << "full speed again";
  EXPECT_LT(deepest(), -0.2f) << "drifted apart";
  EXPECT_EQ(contacts->bumps(), 1) << "one meeting, one bump";
  EXPECT_EQ(bumpSounds(), 1);
}

// Nose into the stern: the one behind ran into the other and gives all the way back, and swings
// out to its right; the one ahead keeps its place along the course. Rivals among themselves
// bump without a sound.
TEST_F(Contacts, TheCraftBehindGivesWayAndSwingsOut) {
  Hull& behind = craft("Rival1", 0.0f, 0.0f);
  Hull& ahead = craft("Rival2", 0.0f, 2.5f);
  meet();
  r.runFrame(kFrame);
  EXPECT_LE(deepest(), HullContacts::kSlop);
  EXPECT_NEAR(pos(ahead).z, 2.5f, 1e-4f);
  EXPECT_NEAR(pos(behind).z, -0.3f, 1e-3f);
  for (int f = 0; f < 10; ++f) r.runFrame(kFrame);
  EXPECT_GT(pos(behind).x, 0.05f) << "out to its right";
  EXPECT_LT(pos(ahead).x, -0.05f);
  EXPECT_EQ(contacts->bumps(), 1);
  EXPECT_EQ(bumpSounds(), 0);
}

// Held by the course's edge, a craft stays on the water and the other takes the whole push.
TEST_F(Contacts, TheEdgeOfTheCourseHoldsOneAndTheOtherGivesWay) {
  strip(5.0f);
  glm::vec3 rim;  // where the mesh ends, a craft's radius inside the strip's side
  ASSERT_TRUE(engine::nav::NavigationService::of(r).samplePosition({9, 0, 0}, 10.0f, rim));
  Hull& atEdge = craft("Rival1", rim.x, 0.0f);
  Hull& inside = craft("Rival2", rim.x - 0.8f, 0.0f);
  meet();
  r.runFrame(kFrame);
  EXPECT_LE(deepest(), HullContacts::kSlop);
  EXPECT_LE(pos(atEdge).x, rim.x + 1e-3f);
  EXPECT_NEAR(pos(inside).x, rim.x - 1.2f, 0.01f);
  for (int f = 0; f < 60; ++f) {
    r.runFrame(kFrame);
    ASSERT_LE(pos(atEdge).x, rim.x + 1e-3f) << "never drifts off the mesh";
  }
}

// A bump costs a racer a little of its forward motion.
TEST_F(Contacts, ABumpShortensTheRivalsStep) {
  Hull& a = craft("Rival1", 0.0f, 0.0f);
  Hull& b = craft("Rival2", 1.0f, 0.0f);
  auto& clear = craft("Rival3", 40.0f, 0.0f).object().addComponent<Opponents::OpponentMovement>();
  auto& bumped = b.object().addComponent<Opponents::OpponentMovement>();
  meet();
  r.runFrame(kFrame);
  (void)a;
  bumped.setActiveSpeed(18.0f);
  clear.setActiveSpeed(18.0f);
  const float z0 = pos(b).z, c0 = clear.transform().position().z;
  r.runFrame(kFrame);
  bumped.Accelerate(1.0f);
  clear.Accelerate(1.0f);
  const float full = clear.transform().position().z - c0;
  EXPECT_NEAR(full, 18.0f * kFrame, 1e-4f);
  EXPECT_LT(pos(b).z - z0, 0.9f * full);
  EXPECT_GT(pos(b).z - z0, 0.8f * full);
}
