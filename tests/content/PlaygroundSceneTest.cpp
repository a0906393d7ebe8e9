// The playground's scene run headless: the pace boat laps the waypoint course in order, the
// physics boat floats and answers its keys in its own view only, the followers follow, the
// sea's detail control steps the level-of-detail bias.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/BuildList.h"
#include "content/scenes/PlaygroundDirector.h"
#include "content/scenes/WaypointPacer.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/race/WaypointGroup.h"

namespace {

// Runs while the program's globals are initialised, so the path is in place before a test body
// starts a scene. The last argument, 1, replaces a value inherited from the shell; setenv returns
// 0 on success, which SetUp asserts.
const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;
constexpr float kFrame = 1.0f / 60.0f;

// gtest builds a new fixture for each test, so the boat positions, held keys and pacer laps of one
// test's runtime don't carry into the next.
struct PlaygroundScene : ::testing::Test {
  engine::Runtime r;
  void SetUp() override {
    ASSERT_TRUE(kAssets);
    content::registerBuildList(r.scenes());
    r.start(1);
  }
  void seconds(float s) {
    // The added half rounds to the nearest frame, as the cast alone would drop one when the
    // product lands just under a whole number: 0.1 s gives 6.5, so 6 frames.
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) r.runFrame(kFrame);
  }
  // Returns a copy, so a stored result stays a snapshot while the scene runs on. The name must
  // exist in the scene, as the lookup is not checked.
  glm::vec3 at(const char* name) const { return r.findObject(name)->transform().position(); }
  void key(engine::input::Key k, bool down) {
    using engine::input::InputEvent;
    // Only queues the event: a frame has to run before its effect can be tested. A key sent down
    // stays down until its up event.
    engine::input::Input::of(r).queue(down ? InputEvent::keyDown(k) : InputEvent::keyUp(k));
  }
};

TEST_F(PlaygroundScene, ThePaceBoatTakesEveryWaypointInOrderRoundTheLoop) {
  auto* pacer = r.findComponent<content::WaypointPacer>();
  ASSERT_NE(pacer, nullptr);
  const int count = static_cast<int>(Skerry::WaypointGroup::Instance()->WPs.size());
  ASSERT_EQ(count, 8);
  std::vector<int> taken;
  for (int i = 0; i < 60 * 90 && pacer->laps() < 2; ++i) {
    r.runFrame(kFrame);
    // Notes a target only when it changes, so the many frames spent on the way to one waypoint
    // give one entry. The list may start at any number; after 7 the next must be 0, as (7 + 1) % 8
    // is 0.
    if (taken.empty() || taken.back() != pacer->target().WPnumber)
      taken.push_back(pacer->target().WPnumber);
  }
  ASSERT_EQ(pacer->laps(), 2) << "two laps in 90 s";
  for (size_t i = 1; i < taken.size(); ++i)
    EXPECT_EQ(taken[i], (taken[i - 1] + 1) % count) << "step " << i;
}

TEST_F(PlaygroundScene, TheBoatFloatsAndTheKeysDriveItOnlyInItsView) {
  seconds(3.0f);
  const glm::vec3 rest = at("Boat");
  EXPECT_NEAR(rest.y, 0.0f, 0.4f) << "on the swell, not sunk nor flying";
  key(engine::input::Key::W, true);
  seconds(2.0f);
  EXPECT_LT(glm::distance(at("Boat"), rest), 2.0f) << "the slalom's view: W is not the boat's";
  // W is still held from before, so the change of view alone hands the boat its throttle.
  key(engine::input::Key::Num2, true);
  seconds(0.1f);
  EXPECT_EQ(r.findComponent<content::PlaygroundDirector>()->view(),
            content::PlaygroundDirector::Boat);
  // Taken after the switch, so that drift in the slalom's view doesn't count towards the 20 m.
  const glm::vec3 start = at("Boat");
  seconds(3.0f);
  EXPECT_GT(at("Boat").z - start.z, 20.0f) << "full throttle ahead";
  EXPECT_NEAR(at("Boat").y, 0.0f, 0.6f);
  EXPECT_NEAR(at("BoatMarker").x, at("Boat").x, 0.5f) << "its sign rides with it";
}

TEST_F(PlaygroundScene, TheFollowersKeepToTheLeadersAxes) {
  const glm::vec3 follower = at("Follower"), rail = at("RailFollower");
  seconds(4.0f);
  const glm::vec3 leader = at("Leader");
  EXPECT_GT(leader.z - 10.0f, 20.0f) << "the leader runs on by itself";
  EXPECT_NEAR(at("Follower").z, leader.z - 8.0f, 0.2f);
  EXPECT_NEAR(at("Follower").x, leader.x, 0.2f);
  // Compared exactly, since the height must stay untouched, while x and z only have to come close
  // to the leader's.
  EXPECT_EQ(at("Follower").y, follower.y);
  EXPECT_EQ(at("RailFollower").z, rail.z) << "the rail follower keeps its z";
  EXPECT_NEAR(at("RailFollower").x, leader.x, 0.2f);
}

}  // namespace

// The sea's detail control: "+" and "-" (and the keys 0 and 9) step the runtime's
// level-of-detail bias within 0..7 and show the level; the bias stays for the run.
TEST_F(PlaygroundScene, TheSeaDetailControlStepsTheLevelOfDetailBias) {
  r.runFrame(kFrame);
  auto& quality = engine::render::QualitySettings::of(r);
  const auto* shown = r.findObject("SeaDetailLevel")->getComponent<engine::ui::Text>();
  auto* more = r.findObject("SeaDetailMore")->getComponent<engine::ui::Button>();
  auto* less = r.findObject("SeaDetailLess")->getComponent<engine::ui::Button>();
  ASSERT_TRUE(shown && more && less);
  EXPECT_EQ(shown->text, "1");
  more->click();
  EXPECT_EQ(quality.lodBias(), 2.0f);
  EXPECT_EQ(shown->text, "2");
  // Nine steps up from 2 would make 11, so this runs well into the upper limit.
  for (int i = 0; i < 9; ++i) more->click();
  EXPECT_EQ(quality.lodBias(), 7.0f) << "no higher than 7";
  key(engine::input::Key::Num9, true);
  r.runFrame(kFrame);
  key(engine::input::Key::Num9, false);
  EXPECT_EQ(quality.lodBias(), 6.0f) << "9 steps down";
  // Nine steps down from 6 would make -3, so the lower limit has to hold.
  for (int i = 0; i < 9; ++i) less->click();
  EXPECT_EQ(quality.lodBias(), 0.0f) << "no lower than 0";
  EXPECT_EQ(shown->text, "0");
}
