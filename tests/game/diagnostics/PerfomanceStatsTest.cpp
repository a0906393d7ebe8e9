// The performance overlay's three lines: figures and number formats at known frame times and
// memory counters, and the window of the last 250 frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/diagnostics/PerfomanceStats.h"
#include "game/diagnostics/TEST.h"

using Utilities::PerfomanceStats;

namespace {

TEST(PerfomanceStats, LinesAsWrittenForKnownFiguresAndFormats) {
  struct Case {
    std::vector<float> samples;
    uint64_t allocated, graphics;
    std::string expected;
  };
  const Case cases[] = {
      // A steady 60 frames per second.
      {std::vector<float>(250, 1.0f / 60.0f), 84'210'000, 31'050'000,
       "Total time:16.67ms fps:60.00\nTotal Memory:84.21Mbs\nGPU Memory:31.05Mbs\n"},
      // The first frame: one sample, its time and its inverse; under 10 ms gets its zero.
      {{0.0051f},
       500'000,
       0,
       "Total time:05.10ms fps:196.08\nTotal Memory:.50Mbs\nGPU Memory:.00Mbs\n"},
      // Slow frames (under one per second), and figures with more integer digits than the
      // pattern has: all are shown.
      {{2.0f},
       1'234'567'890,
       123'400'000,
       "Total time:2000.00ms fps:.50\nTotal Memory:1234.57Mbs\nGPU Memory:123.40Mbs\n"},
      // The mean, not the last: 10 ms and 30 ms.
      {{0.01f, 0.03f},
       0,
       0,
       "Total time:20.00ms fps:50.00\nTotal Memory:.00Mbs\nGPU Memory:.00Mbs\n"},
      // A frame that took no time has no rate instead of an infinite one.
      {{0.0f}, 0, 0, "Total time:00.00ms fps:.00\nTotal Memory:.00Mbs\nGPU Memory:.00Mbs\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(PerfomanceStats::Lines(c.samples, c.allocated, c.graphics), c.expected);
  }
}

struct OverlayRun : ::testing::Test {
  engine::Runtime r;
  engine::ui::Text* label = nullptr;
  PerfomanceStats* stats = nullptr;
  double wall = 100.0;  // [Units: s] the fake wall clock

  // One frame that takes `seconds` of the wall clock and `gameSeconds` of frame time.
  void frame(float seconds, float gameSeconds) {
    wall += seconds;
    r.runFrame(gameSeconds);
  }
  void frame(float seconds) { frame(seconds, seconds); }

  void SetUp() override {
    auto& o = r.createObject("Overlay");
    label = &o.addComponent<engine::ui::Text>();
    stats = &o.addComponent<PerfomanceStats>();
    stats->frametimeDisplay = label;
    stats->allocatedMemory = [] { return uint64_t{42'000'000}; };
    stats->graphicsMemory = [] { return uint64_t{0}; };
    stats->wallClock = [this] { return wall; };
  }
};

TEST_F(OverlayRun, EveryFrameRewritesTheLabelFromTheLast250Frames) {
  frame(1.0f / 30.0f);
  EXPECT_EQ(label->text,
            "Total time:33.33ms fps:30.00\nTotal Memory:42.00Mbs\nGPU Memory:.00Mbs\n");
  EXPECT_EQ(stats->sampleCount(), 1u);
  // 249 more at 60 fps: the window is full and still holds the slow first frame.
  for (int i = 0; i < 249; ++i) frame(1.0f / 60.0f);
  EXPECT_EQ(stats->sampleCount(), 250u);
  EXPECT_EQ(label->text.substr(0, 28), "Total time:16.73ms fps:59.76");
  // The 251st drops the oldest (the slow one): a steady 60 frames per second.
  frame(1.0f / 60.0f);
  EXPECT_EQ(stats->sampleCount(), 250u);
  EXPECT_EQ(label->text.substr(0, 28), "Total time:16.67ms fps:60.00");
}

// A screenshot run steps game time by exactly 1/60 s whatever the frames cost; the overlay
// shows what they cost on the wall clock (here 25 frames a second).
TEST_F(OverlayRun, FrameTimesAreTheWallClocksNotTheSteppedGameTime) {
  frame(1.0f / 60.0f);
  for (int i = 0; i < 300; ++i) frame(0.04f, 1.0f / 60.0f);
  EXPECT_EQ(label->text.substr(0, 28), "Total time:40.00ms fps:25.00");
}

TEST_F(OverlayRun, WithoutInjectedCountersTheProcessHeapIsCounted) {
  stats->allocatedMemory = nullptr;
  stats->graphicsMemory = nullptr;
  auto& o = r.createObject("Second");
  auto& text = o.addComponent<engine::ui::Text>();
  auto& second = o.addComponent<PerfomanceStats>();
  second.frametimeDisplay = &text;
  o.addComponent<Utilities::TEST>();  // does nothing, and is harmless beside it
  r.runFrame(1.0f / 60.0f);
  // A test process holds heap memory; no renderer ran, so the GPU ledger is empty.
  EXPECT_EQ(text.text.find("Total Memory:.00Mbs"), std::string::npos) << text.text;
  EXPECT_NE(text.text.find("GPU Memory:.00Mbs\n"), std::string::npos) << text.text;
}

}  // namespace
