#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "content/BuildList.h"
#include "content/scenes/RaceLevel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"

namespace {

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;

constexpr float kFrame = 1.0f / 60.0f;
// [Units: s] of game time: a race still going after this never ends (a headless run's cap)
constexpr double kGiveUpSeconds = 600.0;
// [Units: m] the walls are straight between centre-line stations 1.5 m apart: on the outside
// of a bend they cut inside the curve the lateral is measured against by a few millimetres
constexpr float kChordSlack = 0.02f;

struct LevelEndWatch : Managers::EventObserver {
  bool ended = false;
  explicit LevelEndWatch(engine::Runtime& r) : r(r) { Managers::EventManager::setObserver(r, this); }
  ~LevelEndWatch() override { Managers::EventManager::setObserver(r, nullptr); }
  engine::Runtime& r;
  void onEventRaised(std::string_view event, const Managers::EventPayload&) override {
    if (event == "ONLevelEnd") ended = true;
  }
};

// The pilot choice outlives the runtime: leave the other tests without one.
struct RandomlySteeredRace : ::testing::Test {
  void TearDown() override { content::setAutopilot(std::nullopt); }
};

}  // namespace

// A careless player's steering, held in random spans and sometimes turning right round, on
// every course: the race still comes to a result, and the walls hold the craft on every frame.
TEST_F(RandomlySteeredRace, EndsWithAResultAndTheCraftNeverLeavesTheCourse) {
  ASSERT_TRUE(kAssets);
  content::setAutopilot(content::PilotSkill::Random);
  for (int scene : {2, 3, 4})
    for (uint32_t seed : {1u, 2u, 3u}) {
      const std::string row = "scene " + std::to_string(scene) + " seed " + std::to_string(seed);
      engine::seedGlobalRandom(seed);
      engine::Runtime r;
      LevelEndWatch watch(r);
      content::registerBuildList(r.scenes());
      r.start(scene);
      const auto* pilot = r.findComponent<content::Autopilot>();
      ASSERT_NE(pilot, nullptr) << row;
      ASSERT_EQ(pilot->skill, content::PilotSkill::Random) << row;
      const content::CentreLine& course = pilot->course;
      ASSERT_FALSE(course.empty()) << row;

      float worst = -INFINITY;  // [Units: m] furthest past a wall; < 0 inside
      double worstAt = 0.0;
      glm::vec3 worstWhere(0.0f);
      std::optional<float> along;  // [Units: m] the craft's distance along the lap last frame
      while (!watch.ended && r.time().time < kGiveUpSeconds) {
        r.runFrame(kFrame);
        const engine::SceneObject* craft = pilot->craft.get();
        ASSERT_NE(craft, nullptr) << row;
        const glm::vec3 p = craft->transform().position();
        const content::CourseProjection at =
            along ? course.project(p, *along, 40.0f) : course.project(p);
        along = at.distance;
        const float past = course.pastWalls(at);
        if (past > worst) {
          worst = past;
          worstAt = r.time().time;
          worstWhere = p;
        }
      }
      EXPECT_TRUE(watch.ended) << row << ": no result after " << kGiveUpSeconds << " s";
      EXPECT_LE(worst, kChordSlack) << row << ": " << worst << " m outside the walls at " << worstAt
                                    << " s, at (" << worstWhere.x << ", " << worstWhere.z << ")";
    }
}
