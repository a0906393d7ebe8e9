// What the viewer's export is named and how long it is, without running one.
#include "content/replay/ReplayExport.h"

#include <gtest/gtest.h>

#include "content/replay/ReplayDriver.h"

namespace content {
namespace {

// The name comes from a replay's file or a course: whatever it holds, the video lands as a
// plain file in the videos folder, never hidden, never elsewhere.
TEST(ReplayExport, TheFileIsNamedAfterTheReplayAndTheDate) {
  struct Case {
    const char* replay;
    int copy;
    const char* file;
  };
  const Case cases[] = {
      {"race-1767412345678901", 1, "race-1767412345678901_2027-01-03.mp4"},
      {"race-1767412345678901", 2, "race-1767412345678901_2027-01-03-2.mp4"},
      {"Lagoon, 2 laps", 1, "Lagoon--2-laps_2027-01-03.mp4"},
      {"../../up/and/out", 1, "up-and-out_2027-01-03.mp4"},
      {".hidden", 1, "hidden_2027-01-03.mp4"},
      {"..", 1, "replay_2027-01-03.mp4"},
      {"", 12, "replay_2027-01-03-12.mp4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replay);
    EXPECT_EQ(ReplayExport::fileName(c.replay, "2027-01-03", c.copy), c.file);
  }
  EXPECT_EQ(ReplayExport::today().size(), 10u);
}

// The progress counts to the frames the video will hold: 60 a second of the replay's game
// time, paused frames left out, a long step capped as the game caps it.
TEST(ReplayExport, AReplaysVideoFramesFollowItsGameTime) {
  struct Step {
    int count;
    float seconds;
    bool paused;
  };
  struct Case {
    const char* what;
    uint64_t startFrame;  // 0: the race began the run, else it came later
    std::vector<Step> steps;
    int64_t frames;
  };
  const float s60 = 1.0f / 60.0f;
  const Case cases[] = {
      {"steady 60 fps", 0, {{120, s60, false}}, 120},
      {"30 fps: each frame held for two", 0, {{60, 1.0f / 30.0f, false}}, 119},
      {"a pause adds nothing", 0, {{60, s60, false}, {30, s60, true}, {60, s60, false}}, 120},
      {"a stall counts a third of a second", 0, {{10, s60, false}, {1, 0.9f, false}}, 30},
      {"a race after the start-up scene", 751, {{60, s60, false}}, 60},
      {"one frame", 0, {{1, s60, false}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replay replay;
    replay.startFrame = c.startFrame;
    replay.startTime = c.startFrame == 0 ? 0.0 : 12.5;
    for (const Step& s : c.steps)
      for (int i = 0; i < s.count; ++i) replay.frames.push_back({s.seconds, 0.0f, s.paused, false});
    EXPECT_EQ(videoFramesOf(replay), c.frames);
  }
}

}  // namespace
}  // namespace content
