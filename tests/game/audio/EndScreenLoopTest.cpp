// The end screens' quiet loops, in a level built from the game's own prefabs: silent through
// the jingle, in as it ends, gone with the screen; the fail screen's never after a win or
// without a screen, the success screen's only after a win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/course/LevelData.h"
#include "content/prefabs/AudioManagerPrefab.h"
#include "content/prefabs/EndScreens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/EndScreenLoop.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/FailScreenController.h"
#include "game/ui/SuccessScreenController.h"

using engine::audio::AudioOp;
using Managers::EndScreenLoop;
using Managers::EventManager;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kJingleSeconds = 2.3;
constexpr double kWinJingleSeconds = 2.2;

// Level scenes of the real prefabs; `withScreens` false builds one without end screens, as
// the start-up scene and the playground are.
struct FailLoop : ::testing::Test {
  engine::Runtime r;
  engine::audio::AudioSystem& audio = engine::audio::AudioSystem::of(r);
  bool withScreens = true;

  void SetUp() override {
    engine::ui::UiSystem::of(r);
    auto clip = [&](const char* name, double seconds) {
      audio.addClip(engine::audio::AudioClip::fromSamples(
          std::vector<float>(std::size_t(seconds * 8000), 0.1f), 1, 8000, name));
    };
    clip("music_fail", kJingleSeconds);
    clip("music_fail_loop", 15.5);
    clip("music_win", kWinJingleSeconds);
    clip("music_level", 30.0);
    for (int i = 0; i < 4; ++i)
      r.scenes().add({"s" + std::to_string(i), [this](engine::Runtime& rt) { build(rt); }});
  }

  void build(engine::Runtime& rt) {
    rt.createObject("EventManager").addComponent<EventManager>();
    rt.createObject("GameManager").addComponent<Managers::GameManager>();
    content::buildAudioManager(rt);
    if (!withScreens) return;
    auto& hud = rt.createObject("HUD");
    hud.addComponent<engine::ui::Canvas>().referenceResolution = {1280.0f, 720.0f};
    hud.addComponent<engine::ui::UiRect>().stretchToParent();
    content::LevelData level;
    level.animationMoveTime = 0.35f;
    content::buildEndScreens(rt, hud, level);
  }

  EndScreenLoop& loop(bool afterWin = false) const {
    std::vector<EndScreenLoop*> all;
    r.findComponents(all);
    for (EndScreenLoop* l : all)
      if (l->afterWin == afterWin) return *l;
    ADD_FAILURE() << "no loop";
    return *all.front();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kDt);
  }
  // Game times at which the loop's clip was started.
  std::vector<double> loopStarts(const char* clip = "music_fail_loop") const {
    std::vector<double> out;
    for (const auto& rec : *audio.device().records())
      if (rec.op == AudioOp::Play && rec.clip == clip) out.push_back(rec.time);
    return out;
  }
};

TEST_F(FailLoop, ComesInAsTheJingleEndsFadesUpAndGoesWithTheScreen) {
  r.start(2);
  frames(2);
  const double lostAt = r.time().time;
  EventManager::Instance()->OnONLevelEnd(false);
  EndScreenLoop* first = &loop();
  const auto source = first->loopSource->id();

  // Through the jingle, nothing; then the loop, within a frame of the jingle's end.
  std::vector<float> volumes;
  while (r.time().time - lostAt < kJingleSeconds + 1.5) {
    frames(1);
    if (first->playing()) volumes.push_back(first->loopSource->volume());
  }
  ASSERT_EQ(loopStarts().size(), 1u);
  EXPECT_NEAR(loopStarts()[0] - lostAt, kJingleSeconds, kDt + 1e-6);
  EXPECT_TRUE(first->loopSource->loop());
  EXPECT_EQ(audio.device().groupVolume(engine::audio::AudioGroup::Music), 1.0f);
  // Up from silence over its fade, never down, then resting at its quiet volume.
  ASSERT_GT(volumes.size(), 60u);
  EXPECT_LT(volumes.front(), 0.05f);
  for (std::size_t i = 1; i < volumes.size(); ++i) EXPECT_GE(volumes[i], volumes[i - 1]);
  EXPECT_FLOAT_EQ(volumes.back(), first->volume);
  EXPECT_LT(first->volume, 0.55f);  // under the level music's source

  // Still going a minute later; the retry takes it away and the new level starts silent.
  frames(3600);
  EXPECT_TRUE(audio.device().isPlaying(source));
  r.findComponent<UI::FailScreenController>()->ReloadLevel();
  frames(2);
  EXPECT_FALSE(audio.device().isPlaying(source));
  EXPECT_NE(loop().loopSource->id(), source);  // the new level's own
  EXPECT_FALSE(loop().playing());
}

// After a win the level's tune comes back quietly toward the end of the success screen's
// jingle, and goes with the next level; the fail screen's loop stays out.
TEST_F(FailLoop, AfterAWinTheLevelTuneReturnsQuietlyOnceTheJingleIsOver) {
  r.start(2);
  frames(2);
  const double wonAt = r.time().time;
  EventManager::Instance()->OnONLevelEnd(true);
  frames(int((1.0 + kWinJingleSeconds + 2.0) / kDt));
  EndScreenLoop& win = loop(true);
  ASSERT_EQ(loopStarts("music_level").size(), 1u);
  EXPECT_NEAR(loopStarts("music_level")[0] - wonAt, win.jingleDelay + kWinJingleSeconds,
              kDt + 1e-6);
  EXPECT_LT(win.jingleDelay, 1.0f);  // before the jingle, 1 s after the end, is over
  EXPECT_TRUE(loopStarts().empty());
  EXPECT_TRUE(win.playing());
  EXPECT_FLOAT_EQ(win.loopSource->volume(), win.volume);
  const auto source = win.loopSource->id();
  r.findComponent<UI::SuccessScreenController>()->OpenNextLevel();
  frames(2);
  EXPECT_FALSE(audio.device().isPlaying(source));
  EXPECT_FALSE(loop(true).playing());
}

TEST_F(FailLoop, ARetryDuringTheJingleLeavesItUnplayed) {
  r.start(2);
  frames(2);
  EventManager::Instance()->OnONLevelEnd(false);
  frames(int(1.5 / kDt));  // a quick player, or the autopilot
  r.findComponent<UI::FailScreenController>()->ReloadLevel();
  frames(int(6.0 / kDt));
  EXPECT_TRUE(loopStarts().empty());
  EXPECT_FALSE(loop().playing());
}

TEST_F(FailLoop, NeverPlaysAfterAWinOrWithoutAFailScreen) {
  struct Case {
    const char* name;
    bool isSuccess, screens;
  } cases[] = {{"won", true, true}, {"lost where no fail screen is", false, false}};
  int scene = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    withScreens = c.screens;
    if (scene == 1) {
      r.start(++scene);
    } else {
      r.scenes().loadScene(++scene);
    }
    frames(2);
    EventManager::Instance()->OnONLevelEnd(c.isSuccess);
    frames(int(6.0 / kDt));
    EXPECT_TRUE(loopStarts().empty());
    EXPECT_FALSE(loop().playing());
  }
}

}  // namespace
