// A race level's sea life, run in-process: a V wake behind each of the five craft, the wash of
// every craft playing with the race, the buoys and windsurfers riding the sampled waves for the
// whole level, race included, and the cloud layer queued for each camera. All of it is
// presentation: a run that presents nothing races the same race.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "content/BuildList.h"
#include "content/autopilot/Autopilot.h"
#include "content/scenes/RaceLevel.h"
#include "content/scenes/SeaLife.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/opponents/OpponentMovement.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/StartOnStart.h"
#include "game/scenery/BoatWakeGenerator.h"
#include "game/scenery/BuoyManager.h"
#include "game/scenery/WakeGenerator.h"
#include "game/scenery/WindsurferManager.h"

namespace {

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;
constexpr float kFrame = 1.0f / 60.0f;

struct SeaLifeLevel : ::testing::TestWithParam<int> {
  engine::Runtime r;
  Player::PlayerMovementAlt* player = nullptr;
  void SetUp() override {
    ASSERT_TRUE(kAssets);
    content::registerBuildList(r.scenes());
    r.start(GetParam());
    player = r.findComponent<Player::PlayerMovementAlt>();
    ASSERT_NE(player, nullptr);
  }
  void seconds(float s) {
    for (int i = 0; i < int(s / kFrame); ++i) r.runFrame(kFrame);
  }
  std::vector<engine::SceneObject*> named(const char* name) {
    std::vector<engine::SceneObject*> out;
    for (size_t i = 0; i < r.rootCount(); ++i) collect(*r.root(i), name, out);
    return out;
  }
  static void collect(engine::SceneObject& o, const char* name,
                      std::vector<engine::SceneObject*>& out) {
    if (o.name() == name) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), name, out);
  }
};

TEST_P(SeaLifeLevel, EveryCraftLeavesAWakeAndItsWashPlaysWithTheRace) {
  while (!player->canMove()) r.runFrame(kFrame);
  std::vector<Utilities::StartOnStart*> washes;
  r.findComponents(washes);
  EXPECT_EQ(washes.size(), 5u) << "one wash on every craft, opponents included";
  seconds(6.0f);
  for (auto* w : washes)
    EXPECT_TRUE(w->getComponent<engine::render::ParticleSystem>()->isEmitting())
        << w->object().parent()->parent()->name();

  // Two lines per craft, each from the stern back over several metres of water.
  std::vector<engine::render::LineRenderer*> lines;
  r.findComponents(lines);
  int wakeLines = 0;
  for (auto* line : lines) {
    if (line->material != content::wakeMaterial()) continue;
    ++wakeLines;
    ASSERT_GE(line->points.size(), 10u);
    EXPECT_GT(glm::distance(line->points.front(), line->points.back()), 20.0f);
    for (const glm::vec3& p : line->points) EXPECT_EQ(p.y, 0.0f);
  }
  EXPECT_EQ(wakeLines, 10);

  // Now and then a bow meets a crest steep enough to throw a splash.
  const std::vector<engine::SceneObject*> splashes = named("BowSplash");
  ASSERT_EQ(splashes.size(), 5u);
  int splashed = 0;
  for (int frame = 0; frame < 1200; ++frame) {
    r.runFrame(kFrame);
    for (engine::SceneObject* s : splashes)
      splashed += s->getComponent<engine::render::ParticleSystem>()->particleCount() > 0;
  }
  EXPECT_GT(splashed, 0);
  EXPECT_LT(splashed, 5 * 1200 / 4) << "on the big crests, not all the time";
  EXPECT_NE(player->getComponent<Skerry::WakeGenerator>(), nullptr);
  std::vector<Opponents::OpponentMovement*> opponents;
  r.findComponents(opponents);
  for (auto* o : opponents) EXPECT_NE(o->getComponent<Skerry::Boat::WakeGenerator>(), nullptr);
}

TEST_P(SeaLifeLevel, BuoysAndWindsurfersRideTheWavesBeforeAndDuringTheRace) {
  const std::vector<engine::SceneObject*> surfers = named("Windsurfer");
  const std::vector<engine::SceneObject*> buoys = named("EdgeBuoy");
  const std::vector<engine::SceneObject*> floats = named("EdgeFloat");
  ASSERT_GE(surfers.size(), 3u);
  ASSERT_GT(buoys.size(), 10u);
  ASSERT_GT(floats.size(), 300u) << "a line of floats along both edges";
  // Heights over a second before the start, and over a second well into the race.
  auto spread = [&](const std::vector<engine::SceneObject*>& objects) {
    std::vector<float> lo(objects.size(), 1e9f), hi(objects.size(), -1e9f);
    for (int frame = 0; frame < 60; ++frame) {
      r.runFrame(kFrame);
      for (size_t i = 0; i < objects.size(); ++i) {
        const float y = objects[i]->transform().position().y;
        lo[i] = std::min(lo[i], y);
        hi[i] = std::max(hi[i], y);
      }
    }
    size_t moving = 0;
    for (size_t i = 0; i < objects.size(); ++i) moving += hi[i] - lo[i] > 0.01f ? 1 : 0;
    return moving;
  };
  seconds(0.5f);
  EXPECT_EQ(spread(surfers), surfers.size());
  while (!player->canMove()) r.runFrame(kFrame);
  seconds(5.0f);
  EXPECT_EQ(spread(surfers), surfers.size()) << "they keep bobbing after the start";
  EXPECT_GT(spread(buoys), buoys.size() * 3 / 4);
  EXPECT_GT(spread(floats), floats.size() * 3 / 4);
  for (engine::SceneObject* s : surfers) EXPECT_LT(std::abs(s->transform().position().y), 1.5f);

  // Most of the fleet sails round on open water, off the course.
  std::vector<glm::vec3> before;
  for (engine::SceneObject* s : surfers) before.push_back(s->transform().position());
  seconds(2.0f);
  size_t sailing = 0;
  for (size_t i = 0; i < surfers.size(); ++i) {
    const glm::vec3 p = surfers[i]->transform().position();
    const float moved = glm::distance(glm::vec2(p.x, p.z), glm::vec2(before[i].x, before[i].z));
    sailing += moved > 1.0f ? 1 : 0;
    EXPECT_LT(moved, 5.0f);
  }
  EXPECT_GE(sailing, 2u);
}

// The craft's placements frame by frame over the count-down and the first 25 s of a race
// driven by the careless pilot (walls, buoys, ramps), and whether any edge buoy or float ever
// moved.
struct RaceRecord {
  std::vector<float> placements;
  bool buoysMoved = false;
};

RaceRecord recordRace(int scene, bool presenting) {
  RaceRecord out;
  content::setAutopilot(content::PilotSkill::Random);
  engine::seedGlobalRandom(7);
  engine::Runtime r;
  r.setPresenting(presenting);
  content::registerBuildList(r.scenes());
  r.start(scene);
  content::setAutopilot(std::nullopt);
  std::vector<engine::Transform*> craft;
  std::vector<Player::PlayerMovementAlt*> players;
  std::vector<Opponents::OpponentMovement*> opponents;
  r.findComponents(players);
  r.findComponents(opponents);
  for (auto* p : players) craft.push_back(&p->transform());
  for (auto* o : opponents) craft.push_back(&o->transform());
  std::vector<engine::SceneObject*> buoys;
  for (size_t i = 0; i < r.rootCount(); ++i)
    for (const char* name : {"EdgeBuoy", "EdgeFloat"})
      SeaLifeLevel::collect(*r.root(i), name, buoys);
  std::vector<glm::vec3> buoysAtStart;
  for (engine::SceneObject* b : buoys) buoysAtStart.push_back(b->transform().position());
  for (int frame = 0; frame < 30 * 60; ++frame) {
    r.runFrame(kFrame);
    for (engine::Transform* t : craft) {
      const glm::vec3 p = t->position();
      const glm::quat q = t->rotation();
      out.placements.insert(out.placements.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  }
  for (size_t i = 0; i < buoys.size(); ++i)
    out.buoysMoved |= buoys[i]->transform().position() != buoysAtStart[i];
  EXPECT_EQ(craft.size(), 5u);
  return out;
}

class UnpresentedRace : public ::testing::TestWithParam<int> {};

TEST_P(UnpresentedRace, SkipsTheSeaLifeAndRacesTheSameRace) {
  const RaceRecord drawn = recordRace(GetParam(), true);
  const RaceRecord headless = recordRace(GetParam(), false);
  EXPECT_TRUE(drawn.buoysMoved);
  EXPECT_FALSE(headless.buoysMoved) << "the presentation step ran";
  ASSERT_EQ(drawn.placements.size(), headless.placements.size());
  size_t first = 0;
  while (first < drawn.placements.size() && drawn.placements[first] == headless.placements[first])
    ++first;
  EXPECT_EQ(first, drawn.placements.size())
      << "the races part at frame " << first / (5 * 7) << ", craft " << first / 7 % 5;
}

INSTANTIATE_TEST_SUITE_P(RaceLevels, SeaLifeLevel, ::testing::Values(2, 3, 4));
INSTANTIATE_TEST_SUITE_P(RaceLevels, UnpresentedRace, ::testing::Values(2, 3, 4));

}  // namespace
