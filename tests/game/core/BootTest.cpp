/*
 * Runs the start-up sequence frame by frame on simulated time and checks what has happened by
 * given moments: the first level's loading, the loading label, the start of analytics with or
 * without a tracking prompt, the frame rate lock and the logo animation. Tests build a small
 * scene, advance the clock with until() to just before and just after an expected moment, and
 * compare the state on both sides. Tests that loop over platforms, answers or settings make a new
 * runtime for each case, because a start or a changed setting would otherwise carry over into the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalAnalyticsBackend.h"
#include "engine/services/Platform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/audio/AudioManager.h"
#include "game/core/AnalyticsInit.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/PlatformFramerateLock.h"
#include "game/scenery/TrovaleskAnimation.h"

using engine::Runtime;
using engine::services::Analytics;
using engine::services::RuntimePlatform;
using engine::services::TrackingStatus;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Runs whole frames until the game clock reaches `seconds`, an absolute time and not a duration; a
// moment already passed returns at once. The 1e-6 slack keeps rounding in the summed frame times
// from costing one frame too many.
void until(Runtime& r, double seconds) {
  while (r.time().time < seconds - 1e-6) r.runFrame(kDt);
}

// Captures log lines for the length of a test.
struct LogCapture {
  std::vector<std::string> lines;
  // The sink installed below holds a pointer to this object, so the destructor must put the
  // earlier one back before the lines go away.
  engine::log::Sink previous;
  LogCapture() {
    previous = engine::log::setSink(
        [this](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { engine::log::setSink(previous); }
};

// A start-up scene (index 0) in a build of four, built by `scene`.
struct Boot : ::testing::Test {
  Runtime r;
  std::vector<int> loads;
  // Empty by default. A test that wants content in scene 0 assigns this before r.start(0).
  std::function<void(Runtime&)> scene = [](Runtime&) {};
  void SetUp() override {
    for (int i = 0; i < 4; ++i)
      r.scenes().add({"s" + std::to_string(i), [this, i](Runtime& rt) {
                        // `scene` is read when the scene is built, not when it is registered, so
                        // an assignment made after SetUp still takes effect.
                        if (i == 0) scene(rt);
                      }});
    r.addSceneLoadedObserver([this](int index) { loads.push_back(index); });
  }
};

}  // namespace

TEST_F(Boot, LoadingManagerOpensTheFirstLevelAfterTwoSecondsAt60Fps) {
  // Any value other than 60 would do; it makes the check after the start show that the manager
  // wrote the rate.
  r.time().targetFrameRate = 24;
  scene = [](Runtime& rt) { rt.createObject("Boot").addComponent<Managers::LoadingManager>(); };
  r.start(0);
  EXPECT_EQ(r.time().targetFrameRate, 60) << "set at creation";
  // Drops anything reported for the start-up scene, so only loads made by the manager are
  // compared.
  loads.clear();
  until(r, 2.0 - 2 * kDt);
  EXPECT_TRUE(loads.empty()) << "not before 2 s";
  until(r, 2.0 + 2 * kDt);
  EXPECT_EQ(loads, (std::vector<int>{2})) << "build index 2, once";
  EXPECT_EQ(r.scenes().activeSceneIndex(), 2);
  // Long enough for a second 2 s delay to run out, which would show up as another entry.
  until(r, 5.0);
  EXPECT_EQ(loads, (std::vector<int>{2})) << "the loader went with the start-up scene";
}

TEST(LoadingScreen, SetLoadShowsThePercentage) {
  // Whole percentages carry no decimals, and others only those they need: 0.0125 gives 1.25%. 0.29
  // has no exact float value, so that row also checks that the tiny error does not leak into the
  // text.
  struct Case {
    float load;
    const char* text;
  } cases[] = {{0.5f, "50% Loading..."},     {0.0f, "0% Loading..."},
               {1.0f, "100% Loading..."},    {0.29f, "29% Loading..."},
               {0.333f, "33.3% Loading..."}, {0.0125f, "1.25% Loading..."}};
  Runtime r;
  auto& o = r.createObject("Loading");
  auto& text = o.addComponent<engine::ui::Text>();
  auto& screen = o.addComponent<LoadingScreen>();
  screen.loadingText = &text;
  for (const Case& c : cases) {
    screen.SetLoad(c.load);
    EXPECT_EQ(text.text, c.text) << c.load;
  }
  screen.loadingText = nullptr;
  text.text = "kept";
  screen.SetLoad(0.75f);
  EXPECT_EQ(text.text, "kept") << "no label: nothing to do";
}

TEST(LoadingScreen, LowersLoadingPriorityWhileItLives) {
  Runtime r;
  auto& o = r.createObject("Loading");
  o.addComponent<LoadingScreen>();
  EXPECT_EQ(r.scenes().backgroundLoadingPriority, engine::LoadingPriority::Low);
  r.destroy(o);
  // A frame passes before the check, so the priority may be restored during it and need not be
  // back as soon as destroy returns.
  r.runFrame(kDt);
  EXPECT_EQ(r.scenes().backgroundLoadingPriority, engine::LoadingPriority::Normal);
}

TEST_F(Boot, AnalyticsStartsAQuarterSecondInWithoutAPromptOffIos) {
  for (RuntimePlatform platform :
       {RuntimePlatform::Linux, RuntimePlatform::Android, RuntimePlatform::Windows}) {
    Runtime local;
    // Set before the component is added, so the platform is already in place whenever the
    // component reads it.
    engine::services::Platform::of(local).setRunning(platform);
    LogCapture log;
    local.createObject("Boot").addComponent<Managers::AnalyticsInit>();
    Analytics& analytics = Analytics::of(local);
    until(local, 0.25 - kDt);
    EXPECT_FALSE(analytics.initialized()) << int(platform);
    until(local, 0.25 + 2 * kDt);
    EXPECT_TRUE(analytics.initialized()) << int(platform);
    EXPECT_EQ(analytics.trackingRequests(), 0u) << "no prompt";
    ASSERT_EQ(log.lines.size(), 1u) << "the start is one log line";
    EXPECT_NE(log.lines[0].find(engine::services::platformName(platform)), std::string::npos);
    // Keeps running well past the start, so a repeated initialisation would raise the call count.
    until(local, 1.0);
    EXPECT_EQ(analytics.initializeCalls(), 1);
  }
}

TEST_F(Boot, OnIosAnyAnswerToThePromptStartsAnalytics) {
  for (TrackingStatus answer : {TrackingStatus::NotDetermined, TrackingStatus::Restricted,
                                TrackingStatus::Denied, TrackingStatus::Authorized}) {
    Runtime local;
    engine::services::Platform::of(local).setRunning(RuntimePlatform::IPhone);
    Analytics& analytics = Analytics::of(local);
    // Holds the reply back until answerPending is called, which lets the test look at the state
    // while the prompt is still open.
    analytics.localBackend()->answerAtOnce = false;  // the user takes a while
    local.createObject("Boot").addComponent<Managers::AnalyticsInit>();
    until(local, 2.0);
    EXPECT_EQ(analytics.trackingRequests(), 1u) << "asked once, at 0.25 s";
    EXPECT_FALSE(analytics.initialized()) << "waits for the answer";
    ASSERT_TRUE(analytics.localBackend()->answerPending(answer));
    // No frame runs between the answer and this check, so analytics has to start inside the
    // answer's callback.
    EXPECT_TRUE(analytics.initialized()) << int(answer);
    EXPECT_EQ(analytics.initializeCalls(), 1) << int(answer);
  }
}

TEST_F(Boot, AnIosAnswerAfterTheStartupSceneHasGoneStillStartsAnalytics) {
  engine::services::Platform::of(r).setRunning(RuntimePlatform::IPhone);
  Analytics& analytics = Analytics::of(r);
  analytics.localBackend()->answerAtOnce = false;
  scene = [](Runtime& rt) {
    auto& boot = rt.createObject("Boot");
    // This loader replaces the scene at 2 s, while the prompt raised at 0.25 s is still
    // unanswered. The component that asked is gone by the time the reply arrives, so starting
    // analytics cannot depend on it.
    boot.addComponent<Managers::LoadingManager>();
    boot.addComponent<Managers::AnalyticsInit>();
  };
  r.start(0);
  until(r, 3.0);
  ASSERT_EQ(r.scenes().activeSceneIndex(), 2) << "the listener is gone";
  EXPECT_FALSE(analytics.initialized());
  analytics.localBackend()->answerPending(TrackingStatus::Denied);
  EXPECT_TRUE(analytics.initialized());
}

TEST_F(Boot, FramerateLockAppliesTheLowEndValues) {
  struct Case {
    bool allowUnlimited;
    int fps;
  } cases[] = {{false, 30}, {true, 60}};
  for (const Case& c : cases) {
    Runtime local;
    local.scenes().add({"level", [&c](Runtime& rt) {
                          // The managers write 60 at creation; the lock comes after them.
                          rt.createObject("GameManager").addComponent<Managers::GameManager>();
                          auto& lock =
                              rt.createObject("Lock").addComponent<PlatformFramerateLock>();
                          // Assigned after addComponent has returned, so the lock has to read it
                          // later than its creation; the frame run below gives it that chance.
                          lock.allowUmlimitedFPS = c.allowUnlimited;
                        }});
    local.start(0);
    local.runFrame(kDt);
    EXPECT_EQ(local.time().targetFrameRate, c.fps) << c.allowUnlimited;
    EXPECT_FLOAT_EQ(local.time().fixedDeltaTime, 0.033f) << c.allowUnlimited;
  }
}

namespace {

// A logo with a horse 600 up and a name scaled to nothing, plus an audio manager given just the
// source and the clip that the chime needs.
struct Logo : ::testing::Test {
  Runtime r;
  engine::audio::AudioSystem& audio = engine::audio::AudioSystem::of(r);
  TrovaleskAnimation* logo = nullptr;
  engine::ui::UiRect* horse = nullptr;
  engine::ui::UiRect* text = nullptr;

  void SetUp() override {
    auto& root = r.createObject("AudioManager");
    auto& m = root.addComponent<Managers::AudioManager>();
    m.sfxSource = &r.createObject("Sfx", &root).addComponent<engine::audio::AudioSource>();
    m.trovaleskSfx = audio.addClip(
        engine::audio::AudioClip::fromSamples(std::vector<float>(800, 0.1f), 1, 8000, "logo"));
    auto& o = r.createObject("Logo");
    horse = &r.createObject("Horse", &o).addComponent<engine::ui::UiRect>();
    horse->anchoredPosition.y = 600.0f;
    text = &r.createObject("Text", &o).addComponent<engine::ui::UiRect>();
    text->transform().setLocalScale(glm::vec3(0.0f));
    logo = &o.addComponent<TrovaleskAnimation>();
    logo->horseYTarget = 70.0f;
    logo->horseRotationTime = 1.0f;
  }
  // Folds the angle into -180 to 180, so a tilt to the other side reported as 345 reads as -15 and
  // can be compared by sign.
  float roll() const { return std::remainder(horse->transform().localEulerAngles().z, 360.0f); }
  // Counts over the whole log, so a result of 1 at the end also rules out a second chime.
  int logoSounds() const {
    int n = 0;
    for (const auto& rec : *audio.device().records())
      if (rec.op == engine::audio::AudioOp::PlayOneShot && rec.clip == "logo") ++n;
    return n;
  }
};

}  // namespace

TEST_F(Logo, TheHorseDropsTiltsAndSwingsTheNamePopsAndTheChimePlays) {
  until(r, 0.3 - kDt);
  EXPECT_EQ(logoSounds(), 0);
  until(r, 0.3 + 2 * kDt);
  EXPECT_EQ(logoSounds(), 1) << "the chime at 0.3 s";
  until(r, 0.75 - 2 * kDt);
  EXPECT_FLOAT_EQ(roll(), 0.0f) << "upright while it drops";
  until(r, 0.75 + 2 * kDt);
  EXPECT_FLOAT_EQ(horse->anchoredPosition.y, 70.0f) << "dropped in 0.75 s";
  EXPECT_NEAR(text->transform().localScale().x, 0.0f, 1e-6f) << "the name waits 1 s";
  // The drop ends at 0.75 s and the first tilt takes half of horseRotationTime, 0.5 s, which gives
  // 1.25 s.
  until(r, 1.25 + 2 * kDt);
  EXPECT_NEAR(roll(), 15.0f, 0.5f) << "half a swing time to 15 degrees";
  until(r, 1.75 + 2 * kDt);
  EXPECT_NEAR(text->transform().localScale().x, 1.0f, 1e-4f);
  // Both start at 0, so each limit is met only if the horse really swings to that side. The loop
  // covers about 3.5 s, more than three times horseRotationTime.
  float low = 0.0f, high = 0.0f;
  while (r.time().time < 5.3) {
    r.runFrame(kDt);
    low = std::min(low, roll());
    high = std::max(high, roll());
  }
  EXPECT_NEAR(low, -15.0f, 0.5f);
  EXPECT_NEAR(high, 15.0f, 0.5f);
  EXPECT_TRUE(logo->horseRotationTween().isPlaying());
  EXPECT_EQ(logoSounds(), 1);
}

TEST_F(Logo, DisablingThePictureHoldsTheSwing) {
  // Late enough for the swing, which begins at 0.75 s, to be under way.
  until(r, 2.0);
  logo->setEnabled(false);
  // Read before another frame runs; 0.6 s later the angle must be the same.
  const float held = roll();
  until(r, 2.6);
  EXPECT_FALSE(logo->horseRotationTween().isPlaying());
  EXPECT_FLOAT_EQ(roll(), held);
}
