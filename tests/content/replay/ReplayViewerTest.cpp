#include "content/replay/ReplayViewer.h"

#include "tests/content/replay/ReplayViewing.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/replay/ReplayRecorder.h"
#include "content/scenes/RaceLevel.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/PositionTrackerSO.h"

namespace content {
namespace {

using viewing::recordRace;
using viewing::Viewing;

// However the replay is watched (paused, at any speed, seeking back and forth), every frame
// of its race is the same as when it is watched straight through.
TEST(ReplayViewer, PausingSpeedsAndSeeksNeverChangeTheRace) {
  const Replay replay = recordRace(5, 60 * 40);
  ASSERT_EQ(replay.frames.size(), 2400u);
  std::map<size_t, std::array<float, 5>> straight;
  {
    Viewing v(replay);
    v.toEnd(replay.frames.size());
    EXPECT_EQ(v.viewer->framesPlayed(), replay.frames.size());
    straight = v.probe->places;
  }
  Viewing v(replay);
  v.draw(300);
  v.viewer->togglePause();
  const size_t at = v.viewer->framesPlayed();
  v.draw(40);
  EXPECT_EQ(v.viewer->framesPlayed(), at) << "paused, the race stands";
  v.viewer->togglePause();
  v.viewer->stepSpeed(2);  // 4x
  v.draw(100);
  EXPECT_GT(v.viewer->framesPlayed(), at + 350);
  v.viewer->seek(10.0);  // back
  v.draw(1);
  EXPECT_NEAR(v.viewer->position(), 10.0, 0.1);
  v.viewer->stepSpeed(-4);  // 0.25x
  v.draw(80);
  v.viewer->seek(35.0);  // on
  v.draw(1);
  v.viewer->seek(0.0);  // to the start
  v.draw(1);
  EXPECT_LT(v.viewer->position(), 0.1);
  v.viewer->stepSpeed(2);  // 1x
  v.toEnd(replay.frames.size());
  ASSERT_EQ(v.probe->places.size(), straight.size());
  for (const auto& [frame, place] : straight)
    ASSERT_EQ(v.probe->places[frame], place) << "frame " << frame;
}

// Escape leaves the viewer: with a caller (a menu) the run goes on with its own frame times
// and the race no longer plays; without one the run ends.
TEST(ReplayViewer, EscapeHandsTheRunBackOrEndsIt) {
  const Replay replay = recordRace(6, 600);
  for (const bool caller : {true, false}) {
    SCOPED_TRACE(caller ? "from a menu" : "from --replay");
    Viewing v(replay);
    int left = 0;
    if (caller) v.viewer->setOnLeave([&left] { ++left; });
    v.draw(30);
    engine::input::Input::of(v.r).queue(
        engine::input::InputEvent::keyDown(engine::input::Key::Escape));
    float seconds = 0.0f;
    ASSERT_TRUE(v.r.frameSource()(1.0f / 60.0f, seconds));
    v.r.runFrame(seconds);
    engine::input::Input::of(v.r).queue(
        engine::input::InputEvent::keyUp(engine::input::Key::Escape));
    const size_t played = v.viewer->framesPlayed();
    const bool goesOn = v.r.frameSource()(0.025f, seconds);
    EXPECT_EQ(goesOn, caller);
    if (!caller) continue;
    EXPECT_EQ(left, 1);
    EXPECT_EQ(seconds, 0.025f) << "the run's own frame time";
    v.r.runFrame(seconds);
    EXPECT_EQ(v.viewer->framesPlayed(), played);
  }
}

// The orbit camera, once chosen, is the one the picture is taken from: at its distance from
// the player's craft, looking at it.
TEST(ReplayViewer, TheOrbitCameraCirclesThePlayersCraft) {
  const Replay replay = recordRace(7, 1200);
  Viewing v(replay);
  v.draw(600);
  v.viewer->toggleOrbit();
  for (int frame = 0; frame < 120; ++frame) {
    v.draw(1);
    auto* player = v.r.findComponent<Player::PlayerMovementAlt>();
    auto* camera = engine::Camera::main(v.r);
    ASSERT_TRUE(player && camera);
    const glm::vec3 focus = player->transform().position() + glm::vec3(0, 1, 0);
    const glm::vec3 eye = camera->transform().position();
    if (frame < 60) continue;  // the race camera's blend into it is over within a second
    EXPECT_NEAR(glm::distance(eye, focus), 9.0f, 0.05f) << frame;
    EXPECT_GT(glm::dot(glm::normalize(focus - eye), camera->transform().forward()), 0.999f)
        << frame;
  }
}

}  // namespace
}  // namespace content
