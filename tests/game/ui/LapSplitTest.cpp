// A time trial's split at the lap lines: to a tenth, ahead green and behind red against the
// best trial's time at the same line, for 2 s; the lap times kept are the race clock's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/EventManager.h"
#include "game/ui/LapSplit.h"
#include "game/ui/StopWatchController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::vec4 kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

Managers::EventManager& hub() {
  return *Managers::EventManager::Instance();
}

struct SplitRig {
  engine::Runtime r;
  UI::LapSplit* split = nullptr;
  UI::StopWatchController* watch = nullptr;
  engine::ui::Text* text = nullptr;
  engine::ui::CanvasGroup* group = nullptr;

  explicit SplitRig(std::vector<double> reference) {
    Managers::EventManager::Instance();
    auto& o = r.createObject("LapSplit");
    o.addComponent<engine::ui::UiRect>();
    group = &o.addComponent<engine::ui::CanvasGroup>();
    auto& label = r.createObject("Split", &o);
    label.addComponent<engine::ui::UiRect>();
    text = &label.addComponent<engine::ui::Text>();
    split = &o.addComponent<UI::LapSplit>();
    split->reference = std::move(reference);
    split->text = text;
    split->group = group;
    split->aheadColour = kGreen;
    split->behindColour = kRed;
    split->evenColour = kWhite;
    // The race clock beside it, as on the HUD.
    auto& clock = r.createObject("StopWatch");
    clock.addComponent<engine::ui::UiRect>();
    r.createObject("Back", &clock).addComponent<engine::ui::UiRect>();
    r.createObject("Time", &clock).addComponent<engine::ui::Text>();
    watch = &clock.addComponent<UI::StopWatchController>();
    r.runFrame(kFrame);
    hub().OnONLevelStart();
  }
  void run(double seconds) {
    const double end = r.time().time + seconds - 1e-9;
    while (r.time().time < end) r.runFrame(kFrame);
  }
};

}  // namespace

TEST(LapSplit, WritesTheDifferenceToATenthWithItsSign) {
  struct Case {
    double delta;
    const char* text;
  };
  const Case cases[] = {{0.44, "+0.4"}, {-1.26, "-1.3"}, {0.04, "0.0"},   {-0.04, "0.0"},
                        {0.05, "+0.1"}, {-0.05, "-0.1"}, {75.25, "+75.3"}, {-12.0, "-12.0"}};
  for (const Case& c : cases) EXPECT_EQ(UI::LapSplit::SplitText(c.delta), c.text) << c.delta;
}

// Laps of 30 s against a best of 31 s then 59 s: ahead by a second, then behind by one; each
// shows for 2 s, and the times kept are those the race clock stops at.
TEST(LapSplit, EachLapLineShowsTheSplitForTwoSecondsInItsColour) {
  SplitRig rig({31.0, 59.0});
  EXPECT_EQ(rig.group->alpha, 0.0f) << "nothing before the first lap line";
  rig.run(30.0);
  hub().OnONLapPointPassed();
  EXPECT_EQ(rig.text->text, "-1.0");
  EXPECT_EQ(rig.text->colour, kGreen);
  EXPECT_EQ(rig.group->alpha, 1.0f);
  rig.run(1.9);
  EXPECT_EQ(rig.group->alpha, 1.0f);
  rig.run(0.2);
  EXPECT_EQ(rig.group->alpha, 0.0f) << "gone after 2 s";
  rig.run(27.9);
  hub().OnONLapPointPassed();
  hub().OnONRaceEnded();
  EXPECT_EQ(rig.text->text, "+1.0");
  EXPECT_EQ(rig.text->colour, kRed);
  ASSERT_EQ(rig.split->laps().size(), 2u);
  EXPECT_NEAR(rig.split->laps()[0], 30.0, 1e-4);
  EXPECT_EQ(rig.split->laps()[1], static_cast<double>(rig.watch->currentTime()))
      << "the finish is the clock's own time";
}

TEST(LapSplit, WithoutABestTheLapLineShowsTheRaceTime) {
  SplitRig rig({});
  rig.run(42.5);
  hub().OnONLapPointPassed();
  EXPECT_EQ(rig.text->text, UI::StopWatchController::FormatTime(
                                static_cast<float>(rig.split->laps().front())));
  EXPECT_EQ(rig.text->colour, kWhite);
  EXPECT_EQ(rig.group->alpha, 1.0f);
}
