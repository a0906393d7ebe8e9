// Particle effects on game events: where and when they play, and which events stay quiet.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "content/prefabs/EffectsPrefab.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "game/core/EventManager.h"
#include "game/scenery/VfxManager.h"
#include "game/scenery/WaterLensSplash.h"

namespace {

using engine::render::ParticleSystem;
using Managers::EventManager;

// Raises events through the shared EventManager and reads the result back from live particle
// systems, with frames stepped by hand at a fixed length. Two fixtures are built from bare point
// bursts, so a particle's place shows where its effect was triggered; the last test runs the same
// events against the prefab's own effects and the post-process look. In each test the listening
// component exists and one frame has run before the first event is raised. Checks made with no
// frame after an event demand a reaction inside the event call itself.
constexpr float kDt = 1.0f / 60.0f;

// A still burst from a point: every particle shows exactly where the effect was played.
ParticleSystem& pointBurst(engine::Runtime& r, engine::SceneObject& parent, const char* name) {
  auto& p = r.createObject(name, &parent).addComponent<ParticleSystem>();
  // With no play on awake, a particle count above zero can only come from an event, which the
  // quiet cases rely on.
  p.settings.playOnAwake = false;
  p.settings.looping = false;
  p.settings.duration = 0.1f;
  p.settings.rateOverTime = 0.0f;
  p.settings.bursts = {{0.0f, 4, 1, 0.0f}};
  p.settings.startSpeed = 0.0f;
  // Outlasts the waits in these tests, so a burst is still there when it is checked.
  p.settings.startLifetime = 5.0f;
  // Particles stay where they were born even if the effect's object is moved afterwards.
  p.settings.simulationSpace = engine::render::SimulationSpace::World;
  return p;
}

void expectBurstAt(const ParticleSystem& p, glm::vec3 at) {
  // Without this the loop below would pass on an empty system. A failure here leaves only this
  // helper; the calling test goes on.
  ASSERT_GT(p.particleCount(), 0u) << p.object().name() << " did not play";
  for (const auto& particle : p.particles()) {
    const glm::vec3 w = p.worldPosition(particle);
    EXPECT_NEAR(w.x, at.x, 1e-4f);
    EXPECT_NEAR(w.y, at.y, 1e-4f);
    EXPECT_NEAR(w.z, at.z, 1e-4f);
  }
}

struct Vfx : ::testing::Test {
  engine::Runtime r;
  ParticleSystem* smoke = nullptr;
  ParticleSystem* kick = nullptr;
  void SetUp() override {
    EventManager::Instance();
    auto& manager = r.createObject("VfxManager");
    manager.transform().setPosition({-50.0f, 3.0f, 20.0f});  // the effects leave it behind
    // Smoke is the first child and kick the second, the same order in which the prefab test reads
    // them by index.
    smoke = &pointBurst(r, manager, "Smoke");
    kick = &pointBurst(r, manager, "Kick");
    manager.addComponent<Managers::VfxManager>();
    r.runFrame(kDt);
  }
  void frames(float seconds) {
    // The half rounds to the nearest frame: 0.38 s is 22.8 frames, so 23 run, where plain
    // truncation would give 22.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) r.runFrame(kDt);
  }
};

TEST_F(Vfx, AnObstacleHitPuffsSmokeAtTheObstacleInTheFrameOfTheHit) {
  // The manager stands away from the origin, so taking this point as local would put the smoke at
  // (-38, 3.4, -13) and fail.
  const glm::vec3 obstacle(12.0f, 0.4f, -33.0f);
  EventManager::Instance()->OnONPlayerHitObstacle(obstacle);
  expectBurstAt(*smoke, obstacle);
  EXPECT_EQ(kick->particleCount(), 0u);
}

TEST_F(Vfx, AKickBurstsFourTenthsLaterAtShoulderHeightWhereTheOpponentWas) {
  EventManager::Instance()->OnONOpponentKicked({7.0f, 0.3f, 15.0f});
  frames(0.38f);
  EXPECT_EQ(kick->particleCount(), 0u) << "the burst waits for the kick sound";
  frames(0.05f);
  // The height is fixed rather than added to the kick's: kicks at 0.3 and at 0 are both expected
  // at 1.8.
  expectBurstAt(*kick, {7.0f, 1.8f, 15.0f});
  EXPECT_EQ(smoke->particleCount(), 0u);
}

// Two kicks inside the delay: each burst belongs to its own kick's place.
TEST_F(Vfx, KicksInQuickSuccessionEachBurstWhereTheirOwnKickHappened) {
  EventManager::Instance()->OnONOpponentKicked({1.0f, 0.0f, 2.0f});
  frames(0.2f);
  EventManager::Instance()->OnONOpponentKicked({30.0f, 0.0f, -4.0f});
  // The first kick is now 25 frames old, about 0.42 s, and the second only 13, about 0.22 s, so
  // just one burst is due.
  frames(0.22f);
  expectBurstAt(*kick, {1.0f, 1.8f, 2.0f});
  // The first burst's particles are still alive and would fail the next position check, which
  // looks at every particle.
  kick->clear();
  frames(0.2f);
  expectBurstAt(*kick, {30.0f, 1.8f, -4.0f});
}

// Which events splash: the nitro start and the landing, never their opposites.
TEST(WaterLensSplash, SplashesOnNitroStartAndLandingOnly) {
  struct Case {
    const char* event;
    void (*raise)();
    bool splashes;
  };
  const Case cases[] = {
      {"nitro starts", [] { EventManager::Instance()->OnONNitrousActivate(true); }, true},
      {"nitro ends", [] { EventManager::Instance()->OnONNitrousActivate(false); }, false},
      {"craft lands", [] { EventManager::Instance()->OnONPlayerOnAir(false); }, true},
      {"craft takes off", [] { EventManager::Instance()->OnONPlayerOnAir(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    engine::Runtime r;
    EventManager::Instance();
    auto& holder = r.createObject("Craft");
    auto& splash = pointBurst(r, holder, "Splash");
    auto& droplets = pointBurst(r, splash.object(), "Droplets");
    splash.object().addComponent<Utilities::WaterLensSplash>();
    r.runFrame(kDt);
    c.raise();
    // Compared with no frame in between, so the splash has to start within the event call.
    EXPECT_EQ(splash.particleCount() > 0, c.splashes);
    EXPECT_EQ(droplets.particleCount() > 0, c.splashes) << "child effects play with it";
  }
}

// The built effects are wired to the child layout their components expect.
TEST(EffectsPrefab, EventsReachTheBuiltEffectsAndTheNitroLook) {
  engine::Runtime r;
  EventManager::Instance();
  auto& player = r.createObject("Player");
  player.transform().setPosition({40.0f, 0.0f, 10.0f});
  {
    // Creation steps wait until this scope closes, so the components find the whole child layout
    // in place.
    engine::Runtime::BuildScope scope(r);
    content::buildEffects(r, player);
  }
  r.runFrame(kDt);
  EXPECT_FALSE(engine::render::PostProcessVolume::evaluate(r).anyActive())
      << "no nitro look before a boost";

  EventManager* hub = EventManager::Instance();
  hub->OnONNitrousActivate(true);
  auto* splash = player.findChild("WaterLensSplash")->getComponent<ParticleSystem>();
  EXPECT_GT(splash->particleCount(), 0u);
  // Twelve frames, 0.2 s, give the look time to build up; the limits below are floors, not its
  // final values.
  for (int i = 0; i < 12; ++i) r.runFrame(kDt);
  const auto look = engine::render::PostProcessVolume::evaluate(r).profile;
  EXPECT_GT(look.colorAdjustments.saturation, 0.2f);
  EXPECT_GT(look.vignette.intensity, 0.2f);
  EXPECT_GT(look.vignette.color.z, look.vignette.color.x) << "cyan edges";
  EXPECT_GT(look.radialBlur.intensity, 0.2f);

  const glm::vec3 obstacle(5.0f, 0.5f, 6.0f);
  hub->OnONPlayerHitObstacle(obstacle);
  // The hit must end the nitro look at once, as no frame has run since.
  EXPECT_FALSE(engine::render::PostProcessVolume::evaluate(r).anyActive());
  auto* manager = r.findComponent<Managers::VfxManager>();
  ASSERT_NE(manager, nullptr);
  auto* smoke = manager->object().child(0)->getComponent<ParticleSystem>();
  EXPECT_GT(smoke->particleCount(), 0u);
  EXPECT_LT(glm::distance(smoke->transform().position(), obstacle), 1e-4f);

  hub->OnONOpponentKicked({-3.0f, 0.2f, 8.0f});
  // Thirty frames are 0.5 s, past the kick's delay of about 0.4 s.
  for (int i = 0; i < 30; ++i) r.runFrame(kDt);
  EXPECT_GT(manager->object().child(1)->getComponent<ParticleSystem>()->particleCount(), 0u);
}

}  // namespace
