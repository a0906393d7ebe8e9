/*
 * Takes a race from the camera hand-over through the countdown and start button to the last lap,
 * raising events on the shared hub and checking what the components show and raise in turn. An
 * EventLog set as the hub's observer records the events, while time passes only through runFrame.
 * The hub stays with the fixture's runtime even where a test builds a fresh runtime for each case.
 * Such a test points the observer at its own log for the pass, then hands it back to the
 * fixture's.
 */
#include <gtest/gtest.h>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/audio/AudioManager.h"
#include "game/cameras/CameraSwitcher.h"
#include "game/core/EventManager.h"
#include "game/ui/CountDownController.h"
#include "game/ui/LapCounter.h"
#include "game/ui/StartButton.h"
#include "tests/game/player/PlayerFixture.h"

using player_test::EventLog;

namespace {

struct Scene : ::testing::Test {
  engine::Runtime r;
  EventLog events;
  void SetUp() override {
    events.runtime = &r;
    Managers::EventManager::setObserver(r, &events);
    Managers::EventManager::Instance();
    Managers::AudioManager::Instance();
  }
  // events is declared after r and so is destroyed before it; clearing the observer first leaves
  // no pointer to a dead log.
  void TearDown() override { Managers::EventManager::setObserver(r, nullptr); }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) r.runFrame(dt);
  }
  engine::ui::Text& label(engine::SceneObject& parent, const char* name) {
    auto& o = r.createObject(name, &parent);
    o.addComponent<engine::ui::UiRect>();
    return o.addComponent<engine::ui::Text>();
  }
};

}  // namespace

TEST_F(Scene, TheCountDownStartsTheRaceAbout355sAfterTheHandOverAtAnyFrameRate) {
  for (float fps : {60.0f, 30.0f}) {
    engine::Runtime local;
    EventLog log;
    log.runtime = &local;
    Managers::EventManager::setObserver(r, &log);  // the hub is the fixture runtime's
    auto& o = local.createObject("CountDown");
    auto& text = local.createObject("Label", &o).addComponent<engine::ui::Text>();
    text.colour = {1, 1, 1, 0};
    o.addComponent<UI::CountDownController>();
    local.runFrame(1.0f / fps);
    // Only the difference is checked later, so beeps from the 60 fps pass do not count in the 30
    // fps one.
    const int beepsBefore = Managers::AudioManager::Instance()->countDownIndex();
    Managers::EventManager::Instance()->OnONStartCameraSwitch();
    const double t0 = local.time().time;
    std::vector<std::string> shown;
    // Five seconds of frames, 300 or 150, cover both the start at about 3.55 s and the label's
    // hiding half a second later.
    for (int i = 0; i < static_cast<int>(5 * fps); ++i) {
      local.runFrame(1.0f / fps);
      // Repeats in a row are dropped, so the list holds one entry per change of text, beginning
      // with the still empty label.
      if (shown.empty() || shown.back() != text.text) shown.push_back(text.text);
    }
    const auto start = log.times("ONLevelStart");
    ASSERT_EQ(start.size(), 1u) << fps;
    EXPECT_NEAR(start[0] - t0, 3.55, 3.0 / fps) << "within a frame per ramp at " << fps;
    EXPECT_EQ(shown, (std::vector<std::string>{"", "3", "2", "1", "GO!"})) << fps;
    EXPECT_EQ(Managers::AudioManager::Instance()->countDownIndex() - beepsBefore, 4)
        << "four beeps";
    EXPECT_FALSE(text.object().activeSelf()) << "hidden 0.5 s after GO!";
    Managers::EventManager::setObserver(r, &events);
  }
}

TEST_F(Scene, CameraPrioritiesFollowTheRace) {
  auto& rig = r.createObject("CameraRig");
  std::vector<engine::cameras::VirtualCamera*> cams;
  // The priority lists below read in this order: Start, Idle, Follow, Nitro.
  for (const char* n : {"Start", "Idle", "Follow", "Nitro"})
    cams.push_back(&r.createObject(n, &rig).addComponent<engine::cameras::VirtualCamera>());
  cams[0]->setPriority(40);
  rig.addComponent<Utilities::CameraSwitcher>();
  auto priorities = [&] {
    return std::vector<int>{cams[0]->priority(), cams[1]->priority(), cams[2]->priority(),
                            cams[3]->priority()};
  };
  // 61 frames of 1/60 s go just past the hand-over at one second.
  frames(61);
  EXPECT_EQ(events.count("ONStartCameraSwitch"), 1);
  EXPECT_NEAR(events.times("ONStartCameraSwitch")[0], 1.0, 1.0 / 60);
  EXPECT_EQ(priorities(), (std::vector<int>{10, 30, 10, 10}));
  auto* hub = Managers::EventManager::Instance();
  // The steps build on each other: each expected list is the state left by all the events so far,
  // so their order matters.
  struct Step {
    std::function<void()> raise;
    std::vector<int> expected;
  } steps[] = {
      {[&] { hub->OnONLevelStart(); }, {10, 10, 50, 10}},
      {[&] { hub->OnONNitrousActivate(true); }, {10, 10, 50, 55}},
      {[&] { hub->OnONNitrousActivate(false); }, {10, 10, 50, 10}},
      {[&] { hub->OnONNitrousActivate(true); }, {10, 10, 50, 55}},
      {[&] {
         // A hit drops Nitro back to 10 with no deactivating event. After the race's end, nitrous
         // still lifts it to 55, but Idle's 60 stays the highest.
         hub->OnONPlayerHitObstacle({0, 0, 0});
       },
       {10, 10, 50, 10}},
      {[&] { hub->OnONRaceEnded(); }, {10, 60, 50, 10}},
      {[&] { hub->OnONNitrousActivate(true); }, {10, 60, 50, 55}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].raise();
    EXPECT_EQ(priorities(), steps[i].expected) << "step " << i;
  }
  frames(120);
  EXPECT_EQ(events.count("ONStartCameraSwitch"), 1) << "once per level";
}

TEST_F(Scene, TheLapCounterEndsTheRaceAfterTheLastLap) {
  // With three laps the first two crossings show 2 and 3, and the third ends the race without
  // adding a label. A total of 0 behaves like 1.
  struct Case {
    int total;
    std::vector<std::string> labels;  // after each crossing until the race ends
    int crossingThatEnds;
  } cases[] = {{3, {"1", "2", "3"}, 3}, {1, {"1"}, 1}, {0, {"1"}, 1}};
  for (const Case& c : cases) {
    engine::Runtime local;
    EventLog log;
    log.runtime = &local;
    Managers::EventManager::setObserver(r, &log);  // the hub is the fixture runtime's
    auto& o = local.createObject("Lap");
    local.createObject("Title", &o);
    auto& number = local.createObject("Number", &o).addComponent<engine::ui::Text>();
    o.addComponent<UI::LapCounter>().totalLapCount = c.total;
    local.runFrame(1.0f / 60.0f);
    std::vector<std::string> seen{number.text};
    int endedAt = 0;
    // The limit of four crossings ends the loop even if the race never does; endedAt then stays 0
    // and the check fails.
    for (int crossing = 1; crossing <= 4 && !endedAt; ++crossing) {
      Managers::EventManager::Instance()->OnONLapPointPassed();
      if (log.count("ONRaceEnded") > 0)
        endedAt = crossing;
      else
        seen.push_back(number.text);
    }
    EXPECT_EQ(seen, c.labels) << c.total;
    EXPECT_EQ(endedAt, c.crossingThatEnds) << c.total;
    Managers::EventManager::setObserver(r, &events);
  }
}

TEST_F(Scene, TheStartButtonPulsesAHundredTimesAndStartsTheRaceOnce) {
  auto& o = r.createObject("StartButton");
  o.addComponent<engine::ui::UiRect>();
  auto& button = o.addComponent<engine::ui::Button>();
  o.addComponent<Utilities::StartButton>();
  const float step = 0.05f;
  auto scaleAt = [&](double t) {
    // Runs on from the current time, so calls must go forward in t. Rounding matters: 1.0 / 0.05f
    // comes just under 20, and a plain cast would run 19 frames.
    frames(static_cast<int>(std::lround((t - r.time().time) / step)), step);
    return o.transform().localScale().x;
  };
  const double t0 = r.time().time;
  // Up to 1.1 over a second and back over the next: a hundred times, 200 s in all.
  EXPECT_NEAR(scaleAt(t0 + 1.0), 1.1f, 1e-3f);
  EXPECT_NEAR(scaleAt(t0 + 2.0), 1.0f, 1e-3f);
  // Pulse n peaks at 2n - 1 seconds, so 101 s is the 51st peak and 199 s the hundredth. A further
  // pulse would peak at 201 s, where the scale must be 1.0.
  EXPECT_NEAR(scaleAt(t0 + 101.0), 1.1f, 1e-3f) << "still pulsing past fifty";
  EXPECT_NEAR(scaleAt(t0 + 199.0), 1.1f, 1e-3f);
  EXPECT_NEAR(scaleAt(t0 + 201.0), 1.0f, 1e-3f) << "rests after the hundredth";

  button.click();
  EXPECT_EQ(events.count("ONLevelStart"), 1);
  EXPECT_FALSE(o.activeSelf()) << "the button is gone";
  // Made active again so that the second click tests the removed listener and not merely a hidden
  // button.
  o.setActive(true);
  button.click();
  EXPECT_EQ(events.count("ONLevelStart"), 1) << "its listener was removed";
}
