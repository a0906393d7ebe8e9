// Frame pacing against a fake clock: sleeps out the slot, does not drift, recovers from stalls.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/FramePacer.h"

using engine::app::FramePacer;

namespace {

// Replaces real time with a number the tests move by hand, so pacing is checked without waiting.
// The pacer gets two callbacks: one reads now, the other records the requested sleep and advances
// now by it. Both capture the clock's address, so a FakeClock must outlive its pacer and must not
// be moved. Each beginFrame returns the seconds since the previous one, sleep included.
struct FakeClock {
  double now = 100.0;
  std::vector<double> sleeps;
  FramePacer pacer() {
    return FramePacer([this] { return now; },
                      [this](double s) {
                        sleeps.push_back(s);
                        now += s;
                      });
  }
};

TEST(FramePacer, SleepsTheRestOfEachSlotSoFramesComeAtTheTargetRate) {
  FakeClock clock;
  FramePacer pacer = clock.pacer();
  pacer.setTargetFrameRate(50);
  EXPECT_EQ(pacer.beginFrame(), 0.0) << "the first frame has no predecessor";
  for (double work : {0.005, 0.012, 0.0}) {
    clock.now += work;
    EXPECT_NEAR(pacer.beginFrame(), 0.02, 1e-9);
    EXPECT_NEAR(clock.sleeps.back(), 0.02 - work, 1e-9);
  }
}

TEST(FramePacer, ASlowFrameIsNotPaidBackByRushingAndALongStallRestartsTheSchedule) {
  FakeClock clock;
  FramePacer pacer = clock.pacer();
  pacer.setTargetFrameRate(50);
  pacer.beginFrame();
  clock.now += 0.03;  // 10 ms late: the next slot is kept, no sleep now
  EXPECT_NEAR(pacer.beginFrame(), 0.03, 1e-9);
  EXPECT_TRUE(clock.sleeps.empty());
  // The slots lie at 100.02 and 100.04. The late frame began at 100.03, so only 10 ms remain to
  // the next one.
  EXPECT_NEAR(pacer.beginFrame(), 0.01, 1e-9) << "back on the 20 ms grid";
  clock.now += 1.0;  // a stall of many frames
  const size_t before = clock.sleeps.size();
  pacer.beginFrame();
  EXPECT_EQ(clock.sleeps.size(), before);
  // The stalled frame began at 101.04, which becomes the new origin: the next slot is 101.06.
  EXPECT_NEAR(pacer.beginFrame(), 0.02, 1e-9) << "a fresh schedule, not a burst of catch-up frames";
}

TEST(FramePacer, UnlimitedRateNeverSleeps) {
  for (int rate : {0, -1}) {
    FakeClock clock;
    FramePacer pacer = clock.pacer();
    pacer.setTargetFrameRate(rate);
    pacer.beginFrame();
    clock.now += 0.001;
    EXPECT_NEAR(pacer.beginFrame(), 0.001, 1e-9);
    EXPECT_TRUE(clock.sleeps.empty()) << "rate " << rate;
  }
}

}  // namespace
