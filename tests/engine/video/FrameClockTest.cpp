#include "engine/video/FrameClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::video {
namespace {

// Each row: the game times of a run's frames and the video frames each one fills.
struct ClockCase {
  const char* name;
  std::vector<double> times;
  std::vector<int> shown;
};

TEST(FrameClock, HoldsAndDropsFramesToKeepSixtyAGameSecond) {
  const double s = 1.0 / 60.0;
  const ClockCase cases[] = {
      {"steady steps: one each", {0, s, 2 * s, 3 * s}, {1, 1, 1, 1}},
      {"starts late: counted from the first frame", {5.0, 5.0 + s, 5.0 + 2 * s}, {1, 1, 1}},
      {"game time stands still (a pause): dropped", {0, s, s, s, 2 * s}, {1, 1, 0, 0, 1}},
      {"a long step is held over the slots it spans", {0, s, 4 * s, 5 * s}, {1, 1, 3, 1}},
      {"short steps: the first frame within half a slot of it fills each slot",
       {0, 0.4 * s, 0.8 * s, 1.2 * s, 1.6 * s, 2.0 * s},
       {1, 0, 1, 0, 1, 0}},
      {"time going back fills nothing", {0, s, 2 * s, s, 3 * s}, {1, 1, 1, 0, 1}},
      {"a step just short of a slot is still its frame", {0, 0.99 * s, 1.98 * s}, {1, 1, 1}},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameClock clock;
    std::vector<int> shown;
    for (double t : c.times) shown.push_back(clock.slotsFor(t));
    EXPECT_EQ(shown, c.shown);
  }
}

// The game adds float steps of 1/60 s to a double clock: over an hour-long run the small
// error must not lose or add a single video frame.
TEST(FrameClock, FloatStepsOverAnHourGiveOneFrameEach) {
  FrameClock clock;
  double time = 0.0;
  const float step = 1.0f / 60.0f;
  for (int i = 0; i < 60 * 3600; ++i) {
    ASSERT_EQ(clock.slotsFor(time), 1) << "frame " << i;
    time += step;
  }
  EXPECT_EQ(clock.slots(), 60 * 3600);
}

}  // namespace
}  // namespace engine::video
