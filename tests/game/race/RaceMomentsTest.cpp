// Props that switch with the race's moments: particle effects (StartOnStart) and a floating
// board (SurfBoard).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"
#include "game/race/StartOnStart.h"
#include "game/race/SurfBoard.h"
#include "game/water/Floater.h"
#include "game/water/GerstnerWavesJobs.h"

using engine::render::ParticleSystem;
using Managers::EventManager;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Touches the hub before the test body creates anything, and gives the tests a clock that moves
// only when they run frames.
struct Moments : ::testing::Test {
  engine::Runtime r;
  void SetUp() override { EventManager::Instance(); }
  EventManager& hub() { return *EventManager::Instance(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kDt);
  }
};

// An effect as the course places one: a spray with a child spray, neither playing on its own.
struct Effect {
  ParticleSystem* spray = nullptr;
  ParticleSystem* child = nullptr;
  Utilities::StartOnStart* switcher = nullptr;
};

Effect makeEffect(engine::Runtime& r, const char* name) {
  auto& o = r.createObject(name);
  Effect e;
  e.spray = &o.addComponent<ParticleSystem>();
  e.child = &r.createObject("Child", &o).addComponent<ParticleSystem>();
  for (ParticleSystem* p : {e.spray, e.child}) {
    // With automatic play off, emission can be put down to the switcher alone.
    p->settings.playOnAwake = false;
    // At 60 particles a second and 1/60 s frames, about one particle is born per frame. Each lives
    // 2 s, longer than the half second between two steps, so there are live particles to count
    // when an effect is stopped.
    p->settings.rateOverTime = 60.0f;
    p->settings.startLifetime = engine::render::RandomRange(2.0f);
  }
  e.switcher = &o.addComponent<Utilities::StartOnStart>();
  return e;
}

TEST_F(Moments, EveryEffectFollowsTheStartThePlayersAirTimeAndTheFinish) {
  // One on the course, one on an opponent's craft: both follow the player's air time.
  Effect course = makeEffect(r, "CourseSpray");
  Effect rival = makeEffect(r, "RivalSpray");
  // The steps build on each other, since each starts from the state the one before left.
  // Reordering them would change the expected values.
  struct Step {
    const char* moment;
    std::function<void()> raise;
    bool courseEmits;
    bool rivalEmits;
  } steps[] = {
      {"before the start", [] {}, false, false},
      {"ONLevelStart", [&] { hub().OnONLevelStart(); }, true, true},
      {"take-off", [&] { hub().OnONPlayerOnAir(true); }, false, false},
      {"landing", [&] { hub().OnONPlayerOnAir(false); }, true, true},
      {"the rival finishes", [&] { rival.switcher->ForceStop(); }, true, false},
      {"a later landing", [&] { hub().OnONPlayerOnAir(false); }, true, true},
      {"ONRaceEndStop", [&] { hub().OnONRaceEndStop(); }, false, false},
  };
  frames(1);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.moment);
    // Counted before the event and compared right after it with no frame in between, so neither
    // births nor deaths can blur the result. A stop that cleared the particles would drop the
    // count to 0.
    const size_t alive = course.spray->particleCount() + course.child->particleCount();
    s.raise();
    EXPECT_EQ(course.spray->isEmitting(), s.courseEmits);
    EXPECT_EQ(course.child->isEmitting(), s.courseEmits) << "children included";
    EXPECT_EQ(rival.spray->isEmitting(), s.rivalEmits);
    EXPECT_EQ(rival.child->isEmitting(), s.rivalEmits) << "children included";
    if (!s.courseEmits) {
      EXPECT_EQ(course.spray->particleCount() + course.child->particleCount(), alive)
          << "stopping leaves the live particles to fade out";
    }
    frames(30);
  }
}

// A board with a floater on a sea: where it sits each frame tells whether it floats.
struct Board : Moments {
  std::vector<WaterSystem::GerstnerWave> waves =
      WaterSystem::WaveModel::generate(WaterSystem::Data::BasicWaves(0.6f, 45.0f, 10.0f), 3);
  engine::SceneObject* board = nullptr;
  Skerry::Floater* floater = nullptr;

  void SetUp() override {
    Moments::SetUp();
    // The waves are set up before the floater exists, so they are there when it first asks for a
    // height.
    WaterSystem::GerstnerWavesJobs::Init(r, waves);
    board = &r.createObject("SurfBoard");
    // Placed at height 3, so that coming to rest at the surface less the draft has to be the
    // floater's work.
    board->transform().setPosition({6.0f, 3.0f, 9.0f});
    floater = &board->addComponent<Skerry::Floater>();
    board->addComponent<Utilities::SurfBoard>();
    frames(1);  // the wave sampler answers a frame after the board first asks
  }
  // True needs both halves: the board matches the water in every frame and its height changes at
  // least once. A single frame off the surface makes the result false for good, so there is no
  // settling time after an event. A board that moves without matching the water also fails the
  // expectation at the end, so a false result in a passing test means it held still.
  bool floatsOver(int n) {
    bool onWater = true;
    float previous = board->transform().position().y;
    bool moved = false;
    for (int i = 0; i < n; ++i) {
      r.runFrame(kDt);
      const glm::vec3 p = board->transform().position();
      // The surface is evaluated at the board's current place and the current game time, since a
      // height from another frame would differ as the waves travel.
      const float sea = WaterSystem::WaveModel::surfaceAt(waves, {p.x, p.z}, float(r.time().time),
                                                          glm::vec2(0.0f)).position.y;
      onWater = onWater && std::abs(p.y - (sea - floater->draft)) < 1e-3f;
      moved = moved || p.y != previous;
      previous = p.y;
    }
    EXPECT_TRUE(onWater || !moved) << "either it rides the water or it holds still";
    return onWater && moved;
  }
};

TEST_F(Board, FloatsBeforeTheRaceHoldsStillDuringItAndFloatsAgainAtTheEnd) {
  EXPECT_TRUE(floatsOver(60)) << "before the race";
  hub().OnONLevelStart();
  EXPECT_FALSE(floatsOver(120)) << "during the race";
  hub().OnONRaceEndStop();
  EXPECT_TRUE(floatsOver(60)) << "after the craft has come to rest";
}

TEST_F(Board, ABoardTheSceneLeftStillOnlyFloatsAfterTheRace) {
  // The floater is switched off after the setup's one frame, so the place read next is where that
  // frame left the board.
  floater->setEnabled(false);
  const glm::vec3 placed = board->transform().position();
  frames(30);
  EXPECT_EQ(board->transform().position(), placed);
  // The start must not switch on a floater that was off. The end of the race does so even though
  // the scene had left it off.
  hub().OnONLevelStart();
  frames(30);
  EXPECT_EQ(board->transform().position(), placed);
  hub().OnONRaceEndStop();
  EXPECT_TRUE(floatsOver(60));
}

}  // namespace
