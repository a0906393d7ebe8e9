/*
 * Checks the race HUD controllers by driving a small engine runtime frame by frame and reading
 * back the texts, alphas, scales and rectangles they leave behind. A rig builds the objects one
 * controller works on and runs a first frame; the test then raises events through hub() or changes
 * the position record. Time moves on only through frames run by the test, so delays are checked by
 * stopping shortly before and shortly after they are due. Where no frame runs between an event and
 * its check, the effect has to happen inside the raise itself. Most tables build a fresh rig per
 * row, while the portrait tests keep one scene so that their rows also check the way back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"
#include "game/race/PositionTrackerSO.h"
#include "game/ui/AlphaFade.h"
#include "game/ui/HitEffectController.h"
#include "game/ui/PlacementCounter.h"
#include "game/ui/PortraitPlacement.h"
#include "game/ui/ScaleUp.h"
#include "game/ui/SpeedBarController.h"
#include "game/ui/StopWatchController.h"
#include "game/ui/TurnSignController.h"
#include "tests/game/player/PlayerFixture.h"

using player_test::EventLog;

namespace {

// Also the unit of the timing tolerances: a delay is noticed on a frame boundary, so being up to
// one frame late is normal.
constexpr float kFrame = 1.0f / 60.0f;

Managers::EventManager& hub() {
  return *Managers::EventManager::Instance();
}

// One scene per case: a runtime, the hub and a trace of the events raised.
struct Scene {
  // Declared before the log, so it is destroyed after it; the log keeps a pointer to this runtime.
  engine::Runtime r;
  EventLog events;
  Scene() {
    // The log gets its runtime and is registered before the hub is fetched, so it is complete by
    // the time a test raises its first event.
    events.runtime = &r;
    Managers::EventManager::setObserver(r, &events);
    Managers::EventManager::Instance();
  }
  // Runs before the members are destroyed, so the runtime does not keep a pointer to a log that is
  // already gone while it shuts down.
  ~Scene() { Managers::EventManager::setObserver(r, nullptr); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kFrame);
  }
  // Frames until `seconds` of game time have passed.
  void run(double seconds) {
    // The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost an extra
    // frame. The loop stops at the first frame on or past the end, so a run can overshoot by
    // almost a frame; a span of zero or less runs no frame.
    const double end = r.time().time + seconds - 1e-9;
    while (r.time().time < end) r.runFrame(kFrame);
  }
  // Tests with several checkpoints subtract this from a noted start time, so that the overshoots
  // of single runs do not add up.
  double now() const { return r.time().time; }

  engine::SceneObject& element(const char* name, engine::SceneObject* parent = nullptr) {
    auto& o = r.createObject(name, parent);
    o.addComponent<engine::ui::UiRect>();
    return o;
  }
  engine::ui::Text& label(engine::SceneObject& parent, const char* name) {
    return element(name, &parent).addComponent<engine::ui::Text>();
  }
  engine::ui::CanvasGroup& hiddenGroup(engine::SceneObject& o) {
    auto& g = o.addComponent<engine::ui::CanvasGroup>();
    // Starting at 0 means that a later alpha of 1 can only come from the controller under test.
    g.alpha = 0.0f;
    return g;
  }
};

std::shared_ptr<const engine::ui::Sprite> picture(const char* name) {
  // Each call makes a separate object, so two pictures of the same size still differ when compared
  // by pointer.
  return std::make_shared<engine::ui::Sprite>(name, 4, 4);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Stopwatch

struct StopWatchRig : Scene {
  engine::ui::Text* text = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  UI::StopWatchController* watch = nullptr;
  StopWatchRig() {
    auto& o = element("StopWatch");
    group = &hiddenGroup(o);
    // The label under test is the second one, after the title, so a controller that wrote to the
    // first text it met would leave `text` empty and fail.
    label(o, "Title");
    text = &label(o, "Time");
    // Added after its children exist, and given one frame before a test raises any event.
    watch = &o.addComponent<UI::StopWatchController>();
    frames(1);
  }
  // Runs whole frames up to the target race time, then one last short frame onto it.
  void runTo(double raceSeconds) {
    while (watch->currentTime() + kFrame < raceSeconds) r.runFrame(kFrame);
    // The loop leaves more than zero and at most one frame to go, so this step lands on the target
    // instead of past it. For 0.016 s the loop does not run at all and the whole race is this
    // single 16 ms frame.
    r.runFrame(static_cast<float>(raceSeconds - watch->currentTime()));
  }
};

TEST(StopWatch, ShowsMinutesSecondsAndTruncatedHundredths) {
  struct Case {
    double seconds;
    const char* shown;
  };
  // 83.456 s is 1 min 23.456 s, and the last 6 ms are cut off rather than rounded up, giving
  // 01:23:45. 3725.5 s is 62 min 5.5 s, and dropping the whole hour leaves 02:05:50.
  const Case cases[] = {
      {83.456, "01:23:45"},  {59.999, "00:59:99"},
      {59.9996, "01:00:00"},                        // rounds to the millisecond before truncating
      {0.016, "00:00:01"},   {3725.5, "02:05:50"},  // 1 h 2 min 5.5 s: whole hours are not shown
  };
  for (const Case& c : cases) {
    StopWatchRig rig;
    hub().OnONLevelStart();
    rig.runTo(c.seconds);
    EXPECT_EQ(rig.text->text, c.shown) << c.seconds;
  }
}

TEST(StopWatch, RunsFromTheStartAndFreezesVisibleAtTheFinish) {
  StopWatchRig rig;
  rig.run(2.0);
  EXPECT_EQ(rig.watch->currentTime(), 0.0f) << "no clock before the start";
  EXPECT_EQ(rig.group->alpha, 0.0f);

  hub().OnONLevelStart();
  EXPECT_EQ(rig.group->alpha, 1.0f);
  rig.run(3.0);
  // One frame of slack for the overshoot of run() and one for the frame in which the clock starts
  // counting.
  EXPECT_NEAR(rig.watch->currentTime(), 3.0f, 2 * kFrame);
  EXPECT_EQ(rig.text->text, UI::StopWatchController::FormatTime(rig.watch->currentTime()));

  hub().OnONRaceEnded();
  // Taken right after the finish with no frame between, so even one more tick of the clock would
  // show up as a difference.
  const std::string frozen = rig.text->text;
  rig.run(5.0);
  EXPECT_EQ(rig.text->text, frozen);
  EXPECT_EQ(rig.group->alpha, 1.0f) << "the final time stays on screen";
}

// ---------------------------------------------------------------------------------------
// Speed bar

struct SpeedBarRig : Scene {
  Positioning::PositionTrackerSO record;
  engine::ui::Image* bar = nullptr;
  engine::ui::Text* number = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  // A top speed of 0 is allowed here; it is how the division case is set up.
  explicit SpeedBarRig(float maxSpeed = 20.0f) {
    record.maxSpeed = maxSpeed;
    auto& o = element("SpeedBar");
    group = &hiddenGroup(o);
    // The back image and the unit label come before the fill and the number, so the controller has
    // to pick the right child of each kind and not just the first.
    element("Back", &o).addComponent<engine::ui::Image>();
    bar = &element("Fill", &o).addComponent<engine::ui::Image>();
    label(o, "Unit");
    number = &label(o, "Number");
    // The record belongs to the rig and the controller gets its address, so a test changes the
    // reading by writing to `record`. It is set before the first frame runs.
    o.addComponent<UI::SpeedBarController>().playerPositionTracker = &record;
    frames(1);
  }
};

TEST(SpeedBar, NumberReadsUpTo135AndTheBarFillsUpToFull) {
  struct Case {
    float speed;  // of a top speed of 20
    const char* shown;
    float fill;
  };
  // The number is speed / 20 * 135 and the fill is speed / 20, both held within their ranges. A
  // speed of 5 gives 33.75, shown as 34, with a fill of 0.25; 25 would give 168.75 and 1.25 but
  // stays at 135 and 1.
  const Case cases[] = {
      {0.0f, "0", 0.0f},     {5.0f, "34", 0.25f},   // 33.75
      {10.0f, "68", 0.5f},                          // 67.5, half to even
      {15.0f, "101", 0.75f},                        // 101.25
      {20.0f, "135", 1.0f},  {25.0f, "135", 1.0f},  // a boost above top speed
      {-3.0f, "0", 0.0f},                           // never a negative reading
  };
  for (const Case& c : cases) {
    SpeedBarRig rig;
    hub().OnONLevelStart();
    rig.record.currentSpeed = c.speed;
    // Shorter than the half-second set-up delay, so these readings depend on the level start
    // bringing the bar up by itself.
    rig.run(0.2);
    EXPECT_EQ(rig.number->text, c.shown) << c.speed;
    EXPECT_FLOAT_EQ(rig.bar->fillAmount, c.fill) << c.speed;
    EXPECT_EQ(rig.bar->type, engine::ui::ImageType::Filled);
    EXPECT_EQ(rig.bar->fillOrigin, engine::ui::FillOrigin::Left);
  }
}

TEST(SpeedBar, SetsUpAfterHalfASecondThenRefreshesTenTimesASecondUntilTheFinish) {
  SpeedBarRig rig;
  rig.record.currentSpeed = 10.0f;
  // With the rig's own first frame this is about 0.42 s, still short of the 0.5 s set-up; the next
  // 0.2 s carry it past.
  rig.run(0.4);
  EXPECT_EQ(rig.number->text, "") << "not set up yet";
  rig.run(0.2);
  EXPECT_EQ(rig.number->text, "68") << "one reading at set-up";
  // The new speed would read 135, so a number that stays at 68 shows that the set-up took one
  // reading and did not begin the refresh.
  rig.record.currentSpeed = 20.0f;
  rig.run(1.0);
  EXPECT_EQ(rig.number->text, "68") << "no refresh before the start";
  EXPECT_EQ(rig.group->alpha, 0.0f);

  hub().OnONLevelStart();
  rig.frames(1);
  EXPECT_EQ(rig.group->alpha, 1.0f);
  EXPECT_EQ(rig.number->text, "135");
  rig.record.currentSpeed = 0.0f;
  // Three frames are 0.05 s, half a refresh interval. The 0.1 s that follow bring the total to
  // 0.15 s, by which time the new reading must be in.
  rig.frames(3);
  EXPECT_EQ(rig.number->text, "135") << "at most one refresh per 0.1 s";
  rig.run(0.1);
  EXPECT_EQ(rig.number->text, "0");

  hub().OnONRaceEnded();
  EXPECT_EQ(rig.group->alpha, 0.0f) << "hidden at the finish";
  // A speed of 10 would read 68, so a refresh that outlived the finish would replace the 0.
  rig.record.currentSpeed = 10.0f;
  rig.run(0.5);
  EXPECT_EQ(rig.number->text, "0") << "no refresh after the finish";
}

TEST(SpeedBar, EdgeStartsStayReadable) {
  {
    SCOPED_TRACE("a start before the delayed set-up shows the bar at once");
    SpeedBarRig rig;
    rig.record.currentSpeed = 10.0f;
    hub().OnONLevelStart();
    rig.frames(1);
    EXPECT_EQ(rig.group->alpha, 1.0f);
    EXPECT_EQ(rig.number->text, "68");
    // Runs past the moment the delayed set-up is due, which must not hide or blank a bar that is
    // already in use.
    rig.run(1.0);
    EXPECT_EQ(rig.number->text, "68");
  }
  {
    SCOPED_TRACE("a record without a top speed reads 0, not a division by zero");
    SpeedBarRig rig(0.0f);
    rig.record.currentSpeed = 10.0f;
    hub().OnONLevelStart();
    // Long enough to cover both the early start and the delayed set-up, so neither path may divide
    // by the missing top speed.
    rig.run(0.7);
    EXPECT_EQ(rig.number->text, "0");
    EXPECT_EQ(rig.bar->fillAmount, 0.0f);
  }
}

// ---------------------------------------------------------------------------------------
// Placement counter

struct PlacementRig : Scene {
  Positioning::PositionTrackerSO record;
  engine::ui::Text* number = nullptr;
  engine::ui::Text* message = nullptr;
  engine::ui::Text* suffix = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  UI::PlacementCounter* counter = nullptr;
  PlacementRig() {
    auto& o = element("Placement");
    group = &hiddenGroup(o);
    label(o, "Back");
    number = &label(o, "Number");
    message = &label(o, "Message");
    // The message is shown and hidden by switching its object on and off, apart from the group's
    // alpha, so showing() asks the object and not the group.
    message->object().setActive(false);
    suffix = &label(o, "Suffix");
    counter = &o.addComponent<UI::PlacementCounter>();
    counter->playerPositionTracker = &record;
    // The place that tests without their own value start from. It is the first one read, so a
    // following reading of 4 counts as a gain.
    record.currentPosition = 5;
    frames(1);
  }
  void startTracking() {
    hub().OnONLevelStart();
    // Readings begin 0.5 s after the start, so after 0.6 s the starting place has been recorded
    // and the next change has something to be compared with.
    run(0.6);
  }
  bool showing() const { return message->object().activeSelf(); }
  // The message shown for one reading of `position`.
  std::string readingShows(int position) {
    record.currentPosition = position;
    // One reading interval, so the new place has been read when this returns. A hidden message
    // gives an empty string, whatever text the label still holds.
    run(0.1);
    return showing() ? message->text : "";
  }
};

TEST(Placement, MessagesForGainsAndLosses) {
  const std::set<std::string> cheers{"Unstoppable!", "Great!"};
  const std::set<std::string> warnings{"Watch Out!", "Try Harder!", "Drop Back!"};
  struct Case {
    int from;
    int to;
    std::set<std::string> allowed;  // empty: no message
  };
  // Reaching first place or second place from below has its own message, other gains draw from the
  // cheers, and losses from the warnings, even when the loss ends in second place.
  const std::vector<Case> cases = {
      {5, 5, {}},     {5, 3, cheers},           {3, 1, {"ON The Lead!"}}, {3, 2, {"Almost There!"}},
      {5, 4, cheers}, {2, 1, {"ON The Lead!"}}, {1, 2, warnings},         {2, 5, warnings},
  };
  for (const Case& c : cases) {
    PlacementRig rig;
    rig.startTracking();
    rig.readingShows(c.from);
    // Moving from the rig's 5 to `from` can raise a message of its own. For {3, 2} the step 5 -> 3
    // cheers first; its 1.5 s are over within these 2 s, so what is read next belongs to 3 -> 2.
    rig.run(2.0);  // the first message, if any, has gone
    const std::string shown = rig.readingShows(c.to);
    if (c.allowed.empty())
      EXPECT_EQ(shown, "") << c.from << " -> " << c.to;
    else
      EXPECT_TRUE(c.allowed.count(shown)) << c.from << " -> " << c.to << ": " << shown;
    EXPECT_EQ(rig.number->text, std::to_string(c.to));
    EXPECT_EQ(rig.counter->previousPosition(), c.to);
  }
}

TEST(Placement, GeneralCheersAndWarningsAreAllReachable) {
  std::set<std::string> cheers, warnings;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // Fixed seeds make the random picks repeatable. Each seed yields one gain, 5 -> 4, and one
    // loss, 4 -> 5.
    engine::seedGlobalRandom(seed);
    PlacementRig rig;
    rig.startTracking();
    cheers.insert(rig.readingShows(4));
    warnings.insert(rig.readingShows(5));
  }
  // The sets must match exactly, so a text that never turns up, an unexpected one or an empty
  // string from a missing message all fail.
  EXPECT_EQ(cheers, (std::set<std::string>{"Unstoppable!", "Great!"}));
  EXPECT_EQ(warnings, (std::set<std::string>{"Watch Out!", "Try Harder!", "Drop Back!"}));
}

TEST(Placement, ShowsThePlaceAsNumberAndOrdinalOnlyWhileTracking) {
  PlacementRig rig;
  rig.record.currentPosition = 2;
  hub().OnONLevelStart();
  EXPECT_EQ(rig.group->alpha, 1.0f);
  rig.run(0.4);
  EXPECT_EQ(rig.number->text, "") << "readings begin 0.5 s after the start";
  rig.run(0.2);
  EXPECT_EQ(rig.number->text, "2");
  EXPECT_EQ(rig.suffix->text, "nd");
  // A place of 0 must change neither the shown number nor the recorded place; if it were recorded,
  // the next real place would be compared with 0.
  rig.record.currentPosition = 0;  // not ranked: nothing flashes
  rig.run(0.2);
  EXPECT_EQ(rig.number->text, "2");
  EXPECT_EQ(rig.counter->previousPosition(), 2);
  hub().OnONRaceEnded();
  rig.record.currentPosition = 3;
  rig.run(0.5);
  EXPECT_EQ(rig.number->text, "2") << "frozen at the finish";
  EXPECT_EQ(rig.suffix->text, "nd");
}

TEST(Placement, MessageStaysOneAndAHalfSecondsAndANewerOneGetsItsFullTime) {
  PlacementRig rig;
  rig.startTracking();
  ASSERT_EQ(rig.readingShows(4).empty(), false);
  // Taken after the reading, so the message is already up to 0.1 s old and its own timer ends no
  // later than first + 1.5.
  const double first = rig.now();
  rig.run(1.0);
  ASSERT_EQ(rig.readingShows(5).empty(), false);
  const double second = rig.now();
  // The second message appears about 1.1 s after `first`. This stops at first + 1.55, when the
  // first timer has run out but the second message is only about half a second old.
  rig.run(first + 1.5 - rig.now() + 0.05);
  EXPECT_TRUE(rig.showing()) << "the first message's timer must not hide the second";
  rig.run(second + 1.5 - rig.now() + 0.05);
  EXPECT_FALSE(rig.showing());
}

TEST(Placement, BoostShowsWowwwAndSuppressesPositionChanges) {
  PlacementRig rig;
  rig.startTracking();
  ASSERT_FALSE(rig.readingShows(3).empty());
  rig.run(0.5);
  hub().OnONNitrousActivate(true);
  EXPECT_TRUE(rig.showing());
  EXPECT_EQ(rig.message->text, "Wowww!") << "the boost replaces the position message";
  // The place goes from 3 to 1 during the boost: the number follows, while the recorded place
  // stays at 3.
  EXPECT_EQ(rig.readingShows(1), "Wowww!") << "no position message during a boost";
  EXPECT_EQ(rig.counter->previousPosition(), 3) << "and the reading is not recorded";
  EXPECT_EQ(rig.number->text, "1") << "the place itself still updates";
  // More than the 1.5 s of a position message, so the timer of the earlier cheer has certainly
  // come due while the boost is still on.
  rig.run(2.0);
  EXPECT_EQ(rig.message->text, "Wowww!");
  EXPECT_TRUE(rig.showing()) << "an earlier message's timer does not cut the boost short";

  hub().OnONNitrousActivate(false);
  EXPECT_FALSE(rig.showing()) << "hidden at once when the boost ends";
  // This works only because 3 was kept as the recorded place. Had the reading of 1 been recorded
  // during the boost, 1 -> 1 would give no message.
  EXPECT_EQ(rig.readingShows(1), "ON The Lead!") << "compared with the place before the boost";
}

TEST(Placement, LevelResultOneSecondAfterTheStandings) {
  struct Case {
    int place;
    bool success;
  };
  for (const Case c :
       {Case{1, true}, Case{3, true}, Case{4, false}, Case{5, false}, Case{0, false}}) {
    PlacementRig rig;
    rig.startTracking();
    // No frame runs between this and the finish, and the last reading was 5, so success for 1 and
    // 3 has to come from the record and not from the place last shown.
    rig.record.currentPosition = c.place;
    hub().OnONRaceEnded();
    // The finish alone must not end the level; the one-second wait counts from the standings.
    rig.run(1.0);
    EXPECT_EQ(rig.events.count("ONLevelEnd"), 0);
    hub().OnONStandingsHaveShown();
    const double shown = rig.now();
    rig.run(1.5);
    ASSERT_EQ(rig.events.count("ONLevelEnd"), 1) << c.place;
    EXPECT_NEAR(rig.events.times("ONLevelEnd")[0] - shown, 1.0, kFrame + 1e-6);
    for (const auto& e : rig.events.entries)
      if (e.event == "ONLevelEnd") {
        // std::get throws if the payload is not a bool, so this checks the type of the payload as
        // well as its value.
        EXPECT_EQ(std::get<bool>(e.payload), c.success) << c.place;
      }
  }
}

// ---------------------------------------------------------------------------------------
// Turn sign

struct TurnSignRig : Scene {
  engine::SceneObject* arrow = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  TurnSignRig() {
    auto& o = element("TurnSign");
    group = &hiddenGroup(o);
    arrow = &element("Arrow", &o);
    o.addComponent<UI::TurnSignController>();
    frames(1);
  }
};

TEST(TurnSign, PointsIntoTheTurn) {
  struct Case {
    SignDirection direction;
    float scaleX;
  };
  for (const Case c : {Case{SignDirection::Left, -1.0f}, Case{SignDirection::Right, 1.0f},
                       Case{SignDirection::Left, -1.0f}}) {
    TurnSignRig rig;
    // The arrow starts out mirrored the wrong way, so a row cannot pass because the scale already
    // happened to be right.
    rig.arrow->transform().setLocalScale({c.scaleX == 1.0f ? -1.0f : 1.0f, 1.0f, 1.0f});
    hub().OnONShowTurnSign(c.direction);
    EXPECT_EQ(rig.arrow->transform().localScale(), glm::vec3(c.scaleX, 1.0f, 1.0f))
        << toString(c.direction);
    EXPECT_EQ(rig.group->alpha, 1.0f);
  }
  TurnSignRig rig;
  rig.arrow->transform().setLocalScale({-1.0f, 1.0f, 1.0f});
  // A value outside the two directions used above. The arrow is turned to -1 first, so a fallback
  // to either a reset or a right turn would be seen.
  hub().OnONShowTurnSign(static_cast<SignDirection>(7));
  EXPECT_EQ(rig.arrow->transform().localScale(), glm::vec3(-1.0f, 1.0f, 1.0f))
      << "an unknown direction keeps the arrow as it was";
}

TEST(TurnSign, EachSignStaysTwoSeconds) {
  TurnSignRig rig;
  hub().OnONShowTurnSign(SignDirection::Right);
  rig.run(1.95);
  EXPECT_EQ(rig.group->alpha, 1.0f);
  rig.run(0.1);
  EXPECT_EQ(rig.group->alpha, 0.0f);

  hub().OnONShowTurnSign(SignDirection::Left);
  // The first sign is due to hide at 2.0 s and the second at 3.5 s, counted from the first. The
  // checks fall at about 3.45 s, when only the first hiding has come due, and at about 3.55 s.
  rig.run(1.5);
  hub().OnONShowTurnSign(SignDirection::Right);
  rig.run(1.95);
  EXPECT_EQ(rig.group->alpha, 1.0f) << "the first sign's hiding must not cut the second short";
  rig.run(0.1);
  EXPECT_EQ(rig.group->alpha, 0.0f);
}

// ---------------------------------------------------------------------------------------
// Hit effect

struct HitEffectRig : Scene {
  engine::Camera* camera = nullptr;
  engine::ui::UiRect* picture = nullptr;
  engine::ui::Image* image = nullptr;
  UI::HitEffectController* effect = nullptr;
  glm::vec2 window;
  explicit HitEffectRig(glm::vec2 windowSize = {1280.0f, 720.0f}) : window(windowSize) {
    camera = &r.createObject("Main Camera").addComponent<engine::Camera>();
    // The render target starts out the same size as the window; the dense display case changes it
    // after the rig is built.
    camera->pixelWidth = static_cast<int>(window.x);
    camera->pixelHeight = static_cast<int>(window.y);
    auto& canvas = element("HUD");
    canvas.addComponent<engine::ui::Canvas>();
    canvas.getComponent<engine::ui::UiRect>()->stretchToParent();
    auto& holder = element("HitEffect", &canvas);
    holder.getComponent<engine::ui::UiRect>()->stretchToParent();
    auto& pic = element("Picture", &holder);
    picture = pic.getComponent<engine::ui::UiRect>();
    // Anchored to the bottom left corner of a holder that fills the canvas, so the anchored
    // position counts from the corner of the window and not from its centre.
    picture->setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    picture->sizeDelta = {200.0f, 100.0f};
    // Scaled to nothing, so the picture is invisible until the effect grows it.
    pic.transform().setLocalScale(glm::vec3(0.0f));
    image = &pic.addComponent<engine::ui::Image>();
    effect = &holder.addComponent<UI::HitEffectController>();
    // The member `picture` hides the function of that name here, hence the leading colons.
    effect->effectTextSprites = {::picture("A"), ::picture("B")};
    // The UI lays out each frame for the input's window size, as in the game.
    engine::input::Input::of(r).queue(engine::input::InputEvent::resized(glm::ivec2(window)));
    engine::ui::UiSystem::of(r);
    frames(1);
  }
  void layout() { engine::ui::UiSystem::of(r).layout(window, camera); }
  float scale() const { return picture->transform().localScale().x; }
  // Where the picture's pivot is drawn, in window pixels.
  glm::vec2 drawnAt() {
    // Lays out first, so a position set since the last frame is included; this is what lets a test
    // check a move right after the kick.
    layout();
    return picture->localToScreen({0.0f, 0.0f});
  }
};

TEST(HitEffect, AppearsOverTheKickedOpponentAtAnyWindowSize) {
  struct Case {
    glm::vec2 window;
    glm::vec2 renderPixels;  // the camera's target: twice the window on a dense display
  };
  const Case cases[] = {
      {{1280.0f, 720.0f}, {1280.0f, 720.0f}},
      {{1920.0f, 1080.0f}, {1920.0f, 1080.0f}},
      {{720.0f, 1280.0f}, {720.0f, 1280.0f}},
      {{1280.0f, 720.0f}, {2560.0f, 1440.0f}},
  };
  for (const Case& c : cases) {
    HitEffectRig rig(c.window);
    rig.camera->pixelWidth = static_cast<int>(c.renderPixels.x);
    rig.camera->pixelHeight = static_cast<int>(c.renderPixels.y);
    const glm::vec3 opponent(4.0f, 1.0f, 25.0f);
    // worldToScreen() answers in render pixels while drawnAt() is in window pixels, so the result
    // is scaled by their ratio. On the dense display that is 1280 / 2560: a point at render pixel
    // 1600 is expected at window pixel 800. The opponent must be in front of the camera, as the
    // result is dereferenced unchecked.
    const glm::vec2 expected =
        glm::vec2(*rig.camera->worldToScreen(opponent)) * (c.window / c.renderPixels);
    hub().OnONOpponentKicked(opponent);
    // Within the hold, after the picture has been picked and grown and before it shrinks.
    rig.run(0.8);
    const glm::vec2 at = rig.drawnAt();
    EXPECT_NEAR(at.x, expected.x, 0.5f)
        << c.window.x << "x" << c.window.y << " " << c.renderPixels.x;
    EXPECT_NEAR(at.y, expected.y, 0.5f)
        << c.window.x << "x" << c.window.y << " " << c.renderPixels.x;
    EXPECT_GT(at.x, c.window.x * 0.5f) << "right of centre, as the opponent is";
    EXPECT_TRUE(rig.image->sprite == rig.effect->effectTextSprites[0] ||
                rig.image->sprite == rig.effect->effectTextSprites[1]);
  }
}

TEST(HitEffect, GrowsHoldsAndShrinksOnTheKickersBeat) {
  HitEffectRig rig;
  const glm::vec3 opponent(-3.0f, 0.0f, 20.0f);
  const glm::vec2 expected(*rig.camera->worldToScreen(opponent));
  hub().OnONOpponentKicked(opponent);
  const double kick = rig.now();
  struct Sample {
    double at;  // after the kick
    float low, high;
  };
  // The scale is 0 through the delay, is growing at 0.45 s, full from 0.70 to 1.60 s, shrinking at
  // 1.72 s and gone by 1.95 s. The bounds are loose while it moves, and the upper limit of 1 rules
  // out growing past full size.
  const Sample samples[] = {
      {0.35, 0.0f, 0.0f},  {0.45, 0.2f, 0.6f}, {0.60, 0.9f, 1.0f},  {0.70, 0.99f, 1.0f},
      {1.60, 0.99f, 1.0f}, {1.72, 0.4f, 0.9f}, {1.95, 0.0f, 0.02f}, {3.00, 0.0f, 0.02f},
  };
  for (const Sample& s : samples) {
    // Measured from the kick each time, so the samples do not drift apart by the overshoot of the
    // runs before them.
    rig.run(kick + s.at - rig.now());
    EXPECT_GE(rig.scale(), s.low) << s.at;
    EXPECT_LE(rig.scale(), s.high) << s.at;
    if (s.at == 0.35) {
      EXPECT_EQ(rig.image->sprite, nullptr) << "the picture is picked after the delay";
    }
  }
  // Moved only after the show-up; drawnAt() then lays out with the moved camera, and the picture
  // must still be where the kick was seen.
  rig.camera->transform().setPosition({10.0f, 0.0f, 0.0f});
  const glm::vec2 at = rig.drawnAt();
  EXPECT_NEAR(at.x, expected.x, 0.5f) << "placed at the kick, not following afterwards";
  EXPECT_NEAR(at.y, expected.y, 0.5f);
}

TEST(HitEffect, ASecondKickMovesThePictureAndGetsAFullShowUp) {
  HitEffectRig rig;
  hub().OnONOpponentKicked({-3.0f, 0.0f, 20.0f});
  rig.run(1.0);  // the first picture is fully shown and would shrink within the second's hold
  const glm::vec3 second(3.0f, 0.0f, 20.0f);
  hub().OnONOpponentKicked(second);
  const double kick = rig.now();
  EXPECT_NEAR(rig.drawnAt().x, rig.camera->worldToScreen(second)->x, 0.5f) << "moved at once";
  // Now 2 s after the first kick, when its picture would long have shrunk, but only 1 s after the
  // second, inside the second's hold.
  rig.run(kick + 1.0 - rig.now());
  EXPECT_GT(rig.scale(), 0.99f) << "the first show-up's shrink must not hide it";
  rig.run(1.0);
  EXPECT_LT(rig.scale(), 0.02f);
}

TEST(HitEffect, NothingShowsForAKickBehindTheCameraOrWithoutPictures) {
  {
    HitEffectRig rig;
    hub().OnONOpponentKicked({0.0f, 0.0f, -10.0f});
    // At 1 s a normal show-up is at full size, so a scale of 0 here means that nothing was
    // started, not that it is still to come or already over.
    rig.run(1.0);
    EXPECT_EQ(rig.scale(), 0.0f);
  }
  {
    HitEffectRig rig;
    rig.effect->effectTextSprites.clear();
    hub().OnONOpponentKicked({0.0f, 0.0f, 10.0f});
    rig.run(1.0);
    EXPECT_EQ(rig.scale(), 0.0f);
  }
}

// ---------------------------------------------------------------------------------------
// Alpha fade and scale pulse

TEST(AlphaFade, FadesFromFullOverAQuarterSecondThenHides) {
  Scene s;
  auto& o = s.element("Curtain");
  auto& image = o.addComponent<engine::ui::Image>();
  // Begins half transparent, so the alpha of 1 in the first frame must have been set by the fade,
  // and with uneven colour parts, so a change to any of them would show.
  image.colour = {0.2f, 0.4f, 0.6f, 0.5f};
  o.addComponent<Utilities::AlphaFade>();
  s.frames(1);
  EXPECT_EQ(image.colour, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)) << "full in the first frame";
  float last = 1.0f;
  int fadingFrames = 1;
  // The limit of 60 frames ends the loop if the object is never hidden, and the check below then
  // fails instead of the test hanging.
  while (o.activeSelf() && fadingFrames < 60) {
    s.frames(1);
    EXPECT_LE(image.colour.w, last);
    last = image.colour.w;
    // Adds 1 only if the object is still shown after the frame, so the count is of visible frames:
    // about 15 for a quarter second.
    fadingFrames += o.activeSelf();
  }
  EXPECT_FALSE(o.activeSelf());
  EXPECT_NEAR(fadingFrames * kFrame, 0.25, 2 * kFrame);
  EXPECT_LT(last, 0.05f);
  EXPECT_EQ(glm::vec3(image.colour), glm::vec3(0.2f, 0.4f, 0.6f)) << "the colour itself is kept";
}

struct ScaleUpRig : Scene {
  engine::SceneObject* button = nullptr;
  Utilities::ScaleUp* pulse = nullptr;
  ScaleUpRig() {
    button = &element("Button");
    pulse = &button->addComponent<Utilities::ScaleUp>();
    frames(1);
  }
  float scale() const { return button->transform().localScale().x; }
};

TEST(ScaleUp, PulsesTo120PercentFromTwoPointThreeSecondsAfterEnabling) {
  ScaleUpRig rig;
  // With the rig's first frame this is about 2.27 s, just short of the start at 2.3 s; the next
  // 0.1 s go past it.
  rig.run(2.25);
  EXPECT_EQ(rig.scale(), 1.0f);
  EXPECT_FALSE(rig.pulse->scaleTween().isAlive());
  rig.run(0.1);
  ASSERT_TRUE(rig.pulse->scaleTween().isAlive());
  rig.run(0.95);
  EXPECT_NEAR(rig.scale(), 1.2f, 0.02f) << "the first pass reaches 1.2 after 1 s";
  rig.run(1.0);
  EXPECT_NEAR(rig.scale(), 1.0f, 0.02f) << "and ping-pongs back";
  EXPECT_TRUE(rig.pulse->scaleTween().isAlive());

  // Stops part way through a pass, so that keeping the scale differs from going back to 1 or
  // jumping to 1.2.
  rig.run(0.3);
  rig.button->setActive(false);
  const float held = rig.scale();
  EXPECT_FALSE(rig.pulse->scaleTween().isAlive());
  rig.run(1.0);
  EXPECT_EQ(rig.scale(), held) << "keeps the scale it had when disabled";
}

TEST(ScaleUp, DisablingBeforeThePulseStartsDropsIt) {
  ScaleUpRig rig;
  rig.run(1.0);
  rig.button->setActive(false);
  rig.run(2.0);
  rig.button->setActive(true);
  // A start that was merely paused would have 2.3 - 1.0 = 1.3 s left and come due within these 1.5
  // s. The new start needs the full 2.3 s, which the last 1.0 s complete.
  rig.run(1.5);
  EXPECT_FALSE(rig.pulse->scaleTween().isAlive()) << "the dropped start does not come due";
  rig.run(1.0);
  EXPECT_TRUE(rig.pulse->scaleTween().isAlive()) << "the new enable's start does";
}

// ---------------------------------------------------------------------------------------
// Portrait placement

// A screen-space HUD canvas over the window, and the speed bar as the HUD places it in
// landscape: bottom centre, 420 x 64.
namespace {

engine::SceneObject& hudCanvas(Scene& s) {
  engine::ui::UiSystem::of(s.r);
  auto& canvas = s.element("HUD");
  canvas.addComponent<engine::ui::Canvas>();
  // Makes the canvas fill the window, so anchors on its children refer to the window's edges and
  // corners.
  canvas.getComponent<engine::ui::UiRect>()->stretchToParent();
  return canvas;
}

engine::SceneObject& speedBarAtBottom(Scene& s, engine::SceneObject& canvas) {
  auto& bar = s.element("SpeedBar", &canvas);
  auto& rect = *bar.getComponent<engine::ui::UiRect>();
  // Both anchors on one point keep the bar at its fixed size, and the pivot at its bottom centre
  // makes the position the gap of 18 units below it.
  rect.setAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rect.pivot = {0.5f, 0.0f};
  rect.anchoredPosition = {0.0f, 18.0f};
  rect.sizeDelta = {420.0f, 64.0f};
  return bar;
}

}  // namespace

TEST(PortraitPlacement, MovesTheElementWhileTheWindowIsTallerThanWideAndBackAfter) {
  Scene s;
  auto& input = engine::input::Input::of(s.r);
  auto& canvas = hudCanvas(s);
  auto& bar = speedBarAtBottom(s, canvas);
  auto& rect = *bar.getComponent<engine::ui::UiRect>();
  auto& placement = bar.addComponent<UI::PortraitPlacement>();
  placement.portraitAnchor = {1.0f, 0.0f};
  placement.portraitPivot = {1.0f, 0.0f};
  placement.portraitPosition = {-18.0f, 18.0f};

  struct Case {
    glm::ivec2 window;
    bool portrait;
    glm::vec2 anchor;
  };
  // Landscape and portrait alternate in one scene, so each switch is tested in both directions and
  // the landscape values have to survive repeated changes.
  const Case cases[] = {
      {{1280, 720}, false, {0.5f, 0.0f}},  {{720, 1280}, true, {1.0f, 0.0f}},
      {{1920, 1080}, false, {0.5f, 0.0f}}, {{1080, 1920}, true, {1.0f, 0.0f}},
      {{1280, 720}, false, {0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    input.queue(engine::input::InputEvent::resized(c.window));
    s.frames(2);  // laid out for the new size, then placed for the next layout
    EXPECT_EQ(placement.portrait(), c.portrait) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(rect.anchorMin, c.anchor);
    EXPECT_EQ(rect.anchorMax, c.anchor);
    const engine::ui::ScreenRect drawn = rect.screenRect();
    EXPECT_GE(drawn.x, 0.0f);
    EXPECT_LE(drawn.x + drawn.width, float(c.window.x) + 0.5f) << "stays on screen";
    if (c.portrait) {
      // The bar is 64 units high, so height / 64 is the scale it is drawn at, and the limit is 250
      // units at that scale. That is also where the ring of the next test ends: centre at 150 plus
      // a radius of 100.
      EXPECT_GT(drawn.x, 250.0f * drawn.height / 64.0f) << "clear of a joystick bottom left";
    }
  }
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f, 18.0f)) << "the landscape place comes back";
}

// A 540x960 window: the bar bottom right must never meet the joystick's ring, whichever side
// the ring is on and however big the HUD makes it; it rises over the ring only when they
// would meet, and goes back down (and home in landscape) when they no longer would.
TEST(PortraitPlacement, KeepsClearOfTheJoystickAtAnySizeAndSide) {
  Scene s;
  auto& input = engine::input::Input::of(s.r);
  auto& canvas = hudCanvas(s);
  auto& bar = speedBarAtBottom(s, canvas);
  auto& rect = *bar.getComponent<engine::ui::UiRect>();
  auto& ringObject = s.element("Joystick", &canvas);
  auto& ring = *ringObject.getComponent<engine::ui::UiRect>();
  ring.pivot = {0.5f, 0.5f};
  ring.sizeDelta = {200.0f, 200.0f};
  auto& placement = bar.addComponent<UI::PortraitPlacement>();
  placement.portraitAnchor = {1.0f, 0.0f};
  placement.portraitPivot = {1.0f, 0.0f};
  placement.portraitPosition = {-18.0f, 18.0f};
  // The placement gets a pointer to the ring's rectangle, so the changes made to the ring below
  // are meant to be picked up from frame to frame.
  placement.clearOf = &ring;

  struct Case {
    const char* what;
    glm::vec2 anchor;  // the ring's corner
    glm::vec2 at;      // its centre from there [Units: canvas units]
    float scale;       // the HUD's size
    bool lifted;
  };
  // At 1.5 the ring reaches 150 + 150 = 300 units from the left, and the bar 18 + 630 = 648 from
  // the right instead of 438, so they no longer fit side by side. With the ring on the right, it
  // covers 50 to 250 units from that edge, within the bar's 18 to 438. The last row repeats the
  // first to check that the lift is taken back.
  const Case cases[] = {
      {"left, as made", {0, 0}, {150, 150}, 1.0f, false},
      {"left, HUD at 150 %", {0, 0}, {150, 150}, 1.5f, true},
      {"right (left-handed)", {1, 0}, {-150, 150}, 1.0f, true},
      {"left again", {0, 0}, {150, 150}, 1.0f, false},
  };
  input.queue(engine::input::InputEvent::resized({540, 960}));
  for (const Case& c : cases) {
    ring.setAnchors(c.anchor, c.anchor);
    ring.anchoredPosition = c.at;
    ringObject.transform().setLocalScale(glm::vec3(c.scale));
    bar.transform().setLocalScale(glm::vec3(c.scale));
    s.frames(3);  // laid out, placed, laid out again
    const engine::ui::ScreenRect a = rect.screenRect(), b = ring.screenRect();
    // Two rectangles overlap only if they do so in both directions; the strict comparisons let
    // edges that just touch pass.
    const bool meet = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                      b.y < a.y + a.height;
    EXPECT_FALSE(meet) << c.what;
    // Checks both ways: a bar that is lifted without need fails as much as one that stays down and
    // is covered.
    EXPECT_EQ(placement.lift() > 0.0f, c.lifted) << c.what;
    EXPECT_LE(a.x + a.width, 540.5f) << c.what;
  }
  input.queue(engine::input::InputEvent::resized({1280, 720}));
  s.frames(2);
  // The bar has been lifted and lowered by now, so a landscape position saved while it was lifted
  // would show up here.
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f, 18.0f)) << "the landscape place comes back";
}
