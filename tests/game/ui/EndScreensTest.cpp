/*
 * Drives the success and fail screens from the end of a level to the scene load that their button
 * asks for, checking timing, sounds, layout and input on the way. The fixture registers five
 * scenes with one builder, so build() runs for each load and refreshes the two screen pointers. A
 * test sets moveTime or wholeHud if it needs to, calls start(), fires OnONLevelEnd and runs frames
 * until the screen has landed. Loads are gathered by an observer, and sounds are read from the
 * audio device's records after a mark.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/course/LevelData.h"
#include "content/prefabs/EndScreens.h"
#include "content/prefabs/RacePrefabs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/EndCardLayout.h"
#include "game/ui/FailScreenController.h"
#include "game/ui/SuccessScreenController.h"

using engine::audio::AudioOp;
using engine::ui::UiRect;
using Managers::AudioManager;
using Managers::EventManager;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Two rects on the screen that share some area.
bool meets(const engine::ui::ScreenRect& a, const engine::ui::ScreenRect& b) {
  // The comparisons are strict, so rects that only touch do not meet: one spanning x 0 to 100 and
  // one starting at 100 fail 100 < 100.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

// A level scene with the managers and a HUD canvas holding both end screens, in a build of
// five scenes so that the next level and a reload are told apart.
struct EndScreens : ::testing::Test {
  // Must stay declared before `audio`, which is initialised from it.
  engine::Runtime r;
  engine::audio::AudioSystem& audio = engine::audio::AudioSystem::of(r);
  // build() reads this and wholeHud, so a test has to set them before start(); a later change
  // shows only after the next load.
  float moveTime = 0.35f;
  bool wholeHud = false;  // the race's HUD, standings included, instead of the screens alone
  std::vector<int> loads;
  // Both pointers are set anew by build(), so read them, and the rects reached through them, after
  // start() and not across a load.
  UI::SuccessScreenController* success = nullptr;
  UI::FailScreenController* fail = nullptr;

  void SetUp() override {
    engine::ui::UiSystem::of(r);
    // The five scenes are built alike and differ only in index, so the index passed to the
    // observer is what tells the next level from a reload.
    for (int i = 0; i < 5; ++i)
      r.scenes().add({"s" + std::to_string(i), [this](engine::Runtime& rt) { build(rt); }});
    r.addSceneLoadedObserver([this](int index) { loads.push_back(index); });
  }

  void build(engine::Runtime& rt) {
    rt.createObject("EventManager").addComponent<EventManager>();
    rt.createObject("GameManager").addComponent<Managers::GameManager>();
    buildAudio(rt);
    if (wholeHud) {
      content::LevelData level;
      level.name = "Coral Bay";
      level.animationMoveTime = moveTime;
      // The full HUD nests the screens somewhere inside it, so they are searched for by type;
      // below, they are taken by their place as the canvas's first and second child.
      content::buildHud(rt, level, {});
      success = rt.findComponent<UI::SuccessScreenController>();
      fail = rt.findComponent<UI::FailScreenController>();
      return;
    }
    auto& hud = rt.createObject("HUD");
    hud.addComponent<engine::ui::Canvas>().referenceResolution = {1280.0f, 720.0f};
    hud.addComponent<UiRect>().stretchToParent();
    content::LevelData level;
    level.name = "Coral Bay";
    level.animationMoveTime = moveTime;
    content::buildEndScreens(rt, hud, level);
    success = hud.child(0)->getComponent<UI::SuccessScreenController>();
    fail = hud.child(1)->getComponent<UI::FailScreenController>();
  }

  void buildAudio(engine::Runtime& rt) {
    // build() runs again on each load. While an AudioManager is already initialised it is kept,
    // with its sources and clips, and no second one is made.
    if (AudioManager::IsInitialized()) return;
    auto& root = rt.createObject("AudioManager");
    auto& m = root.addComponent<AudioManager>();
    m.musicSource = &rt.createObject("Music", &root).addComponent<engine::audio::AudioSource>();
    m.sfxSource = &rt.createObject("Sfx", &root).addComponent<engine::audio::AudioSource>();
    // Each clip is 800 samples at 8000 Hz, a tenth of a second. The content does not matter; the
    // name does, since it is what sounds() returns.
    auto clip = [&](const char* name) {
      return audio.addClip(
          engine::audio::AudioClip::fromSamples(std::vector<float>(800, 0.1f), 1, 8000, name));
    };
    m.winMusic = clip("win");
    m.failMusic = clip("fail");
    m.buttonClickSfx = clip("click");
  }

  // Opens level 2 afresh: the first call starts the run, later ones load it again.
  void start() {
    // The runtime is started only once, so one test can go through several cases. Later calls load
    // level 2 again, which also reaches the observer: a test that counts loads has to clear them
    // after start().
    if (started_) {
      r.scenes().loadScene(2);
      frames(2);
      return;
    }
    started_ = true;
    r.start(2);
    frames(1);
  }
  bool started_ = false;
  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kDt);
  }
  // Runs frames until `seconds` of game time have passed since `from`.
  void until(double from, double seconds) {
    while (r.time().time - from < seconds - 1e-6) r.runFrame(kDt);
  }
  // Lists the clips started as one-shots since the record at index `from`, in order. Other audio
  // operations are skipped, so stopping a source does not show up here.
  std::vector<std::string> sounds(size_t from) const {
    std::vector<std::string> out;
    const auto& all = *audio.device().records();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].op == AudioOp::PlayOneShot) out.push_back(all[i].clip);
    return out;
  }
  // Taken just before the action under test, so that sounds() leaves out what was played earlier.
  size_t soundMark() const { return audio.device().records()->size(); }
  // Looks at each element's own flag and not at its parents'. An empty list gives true for either
  // value, so the list's size has to be checked elsewhere.
  static bool allActive(const std::vector<UiRect*>& rects, bool active) {
    for (UiRect* rect : rects)
      if (rect->object().activeSelf() != active) return false;
    return true;
  }
  static std::vector<std::string> names(engine::SceneObject& panel) {
    std::vector<std::string> out;
    for (size_t i = 0; i < panel.childCount(); ++i) out.push_back(panel.child(i)->name());
    return out;
  }
};

}  // namespace

TEST_F(EndScreens, PanelsHoldTheirFiveElementsInChildOrderAndStartHidden) {
  start();
  // The order matters beyond drawing: other tests pick elements from rects() by index, such as 3
  // for the success title and 4 for the fail screen's face.
  EXPECT_EQ(names(success->object()),
            (std::vector<std::string>{"SolidTop", "SolidBottom", "Frame", "LevelComplete",
                                      "ContinueButton"}));
  EXPECT_EQ(names(fail->object()), (std::vector<std::string>{"Background", "TopFrame", "FailedText",
                                                             "TryAgainButton", "ShockedFace"}));
  // Checked first, because allActive() would also pass on an empty list.
  ASSERT_EQ(success->rects().size(), 5u);
  ASSERT_EQ(fail->rects().size(), 5u);
  EXPECT_TRUE(allActive(success->rects(), false));
  EXPECT_TRUE(allActive(fail->rects(), false));
  EXPECT_NE(success->continueButton()->getComponent<engine::ui::Button>(), nullptr);
  EXPECT_NE(fail->tryAgainButton()->getComponent<engine::ui::Button>(), nullptr);
}

TEST_F(EndScreens, SuccessShowsOneSecondLaterAndFailAtOnceEachWithItsMusic) {
  struct Case {
    bool isSuccess;
    double showAfter;  // [s] after ONLevelEnd
    const char* music;
  } cases[] = {{true, 1.0, "win"}, {false, 0.0, "fail"}};
  for (const Case& c : cases) {
    loads.clear();
    start();
    // Stopped before the mark is taken, so that nothing this adds to the records counts as a sound
    // of the screen.
    AudioManager::Instance()->musicSource->stop();
    // Fetched after start(), which has just replaced both screens.
    const auto& shown = c.isSuccess ? success->rects() : fail->rects();
    const auto& other = c.isSuccess ? fail->rects() : success->rects();
    const size_t mark = soundMark();
    EventManager::Instance()->OnONLevelEnd(c.isSuccess);
    const double t0 = r.time().time;
    // The success screen is looked at two frames before its second is up and one frame after. The
    // fail screen skips this: it must be active as soon as OnONLevelEnd returns, before any frame
    // has run.
    if (c.showAfter > 0) {
      until(t0, c.showAfter - 2 * kDt);
      EXPECT_TRUE(allActive(shown, false)) << c.music << ": not before its time";
      EXPECT_TRUE(sounds(mark).empty()) << c.music;
      until(t0, c.showAfter + kDt);
    }
    EXPECT_TRUE(allActive(shown, true)) << c.music;
    EXPECT_EQ(sounds(mark), (std::vector<std::string>{c.music})) << "music comes with the panel";
    // Three seconds is well past both delays, so a panel that answered the wrong outcome late
    // would be caught as well.
    until(t0, 3.0);
    EXPECT_TRUE(allActive(other, false)) << c.music << ": the other panel ignores this outcome";
  }
}

TEST_F(EndScreens, ElementsEnterInTurnAndLandOnTheirTargets) {
  // Set before start(), since the level data takes it while the scene is built.
  moveTime = 1.0f;  // T = 1: the button starts 3 s (success) or 4 s (fail) after the show
  struct Case {
    bool isSuccess;
    double showAfter, buttonDelay, buttonTargetY;
  } cases[] = {{true, 1.0, 3.0, 500.0}, {false, 0.0, 4.0, 520.0}};
  for (const Case& c : cases) {
    start();
    UiRect* button = c.isSuccess ? success->continueButton() : fail->tryAgainButton();
    const std::vector<UiRect*> rects = c.isSuccess ? success->rects() : fail->rects();
    const float startY = button->anchoredPosition.y;
    EventManager::Instance()->OnONLevelEnd(c.isSuccess);
    // Delays count from the moment the screen shows, not from the level's end: the success button
    // starts 1 + 3 = 4 s after OnONLevelEnd, the fail button 0 + 4 = 4 s.
    const double shown = r.time().time + c.showAfter;
    until(shown, c.buttonDelay - kDt);
    EXPECT_FLOAT_EQ(button->anchoredPosition.y, startY) << "the button waits its turn";
    // A quarter of the way through its one-second move the button must have left its start. One
    // frame after the move's end it must be on its target.
    until(shown, c.buttonDelay + 0.25);
    EXPECT_GT(button->anchoredPosition.y, startY + 1.0f) << "then it rises";
    until(shown, c.buttonDelay + 1.0 + kDt);
    EXPECT_FLOAT_EQ(button->anchoredPosition.y, c.buttonTargetY);
    until(shown, 6.0);  // everything has landed
    if (c.isSuccess) {
      for (int i : {0, 1, 2}) EXPECT_FLOAT_EQ(rects[i]->anchoredPosition.x, 0.0f) << i;
      EXPECT_FLOAT_EQ(rects[3]->transform().localScale().x, 1.0f) << "title";
    } else {
      EXPECT_FLOAT_EQ(rects[0]->anchoredPosition.x, 0.0f) << "background";
      EXPECT_FLOAT_EQ(rects[1]->anchoredPosition.y, -170.0f) << "top frame";
      EXPECT_FLOAT_EQ(rects[2]->transform().localScale().x, 1.0f) << "title";
      EXPECT_FLOAT_EQ(rects[4]->transform().localScale().x, 1.0f) << "face";
    }
  }
}

TEST_F(EndScreens, LandedScreensFitTheWindowAndTheButtonSitsAboveTheBottomEdge) {
  for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(1024, 768)}) {
    for (bool isSuccess : {true, false}) {
      start();
      EventManager::Instance()->OnONLevelEnd(isSuccess);
      until(r.time().time, 6.0);
      auto& ui = engine::ui::UiSystem::of(r);
      // Lays out for the window under test after the animation is over, so the rects below are in
      // that window's pixels.
      ui.layout(window);
      const auto& rects = isSuccess ? success->rects() : fail->rects();
      for (UiRect* rect : rects) {
        if (rect->object().name() == "SolidTop" || rect->object().name() == "SolidBottom" ||
            rect->object().name() == "Background")
          continue;  // bands and veil run past the sides on purpose
        const auto s = rect->screenRect();
        EXPECT_GE(s.x, 0.0f) << rect->object().name() << " at " << window.x;
        EXPECT_GE(s.y, 0.0f) << rect->object().name() << " at " << window.x;
        EXPECT_LE(s.x + s.width, window.x) << rect->object().name() << " at " << window.x;
        EXPECT_LE(s.y + s.height, window.y) << rect->object().name() << " at " << window.x;
      }
      UiRect* button = isSuccess ? success->continueButton() : fail->tryAgainButton();
      // Screen y counts down from the top, so in a 720 px high window the button has to begin
      // below 432.
      EXPECT_GT(button->screenRect().y, window.y * 0.6f) << "in the lower part of the screen";
      // buttonAt() answers with the button a pointer would hit there, so an element lying over the
      // middle of the button would fail this.
      EXPECT_EQ(ui.buttonAt(button->screenRect().centre()),
                button->getComponent<engine::ui::Button>())
          << "nothing covers the button";
    }
  }
}

TEST_F(EndScreens, EachInputPressesTheButtonOnceAndLoadsOneScene) {
  using engine::input::InputEvent;
  // ClickThenCall: the handler called again after the click, as a second binding would.
  enum class Press { DoubleClick, Enter, Pointer, ClickThenCall };
  struct Case {
    bool isSuccess;
    Press press;
    int expectedScene;  // from level 2: the next level, or the same one again
  } cases[] = {{true, Press::DoubleClick, 3},   {false, Press::DoubleClick, 2},
               {true, Press::Enter, 3},         {false, Press::Enter, 2},
               {true, Press::Pointer, 3},       {false, Press::Pointer, 2},
               {true, Press::ClickThenCall, 3}, {false, Press::ClickThenCall, 2}};
  for (const Case& c : cases) {
    // Each case needs a fresh level 2, as the one before it ended by loading a scene.
    start();
    EventManager::Instance()->OnONLevelEnd(c.isSuccess);
    until(r.time().time, 6.0);
    UiRect* rect = c.isSuccess ? success->continueButton() : fail->tryAgainButton();
    auto* button = rect->getComponent<engine::ui::Button>();
    // Enter goes to the focused button, so the Enter cases below rest on this.
    EXPECT_EQ(engine::ui::UiSystem::of(r).focused(), button) << "focused once it has landed";
    // Cleared after start(), whose own load of level 2 would otherwise count. The mark likewise
    // comes after the screen's music, which leaves only the click to be heard.
    loads.clear();
    const size_t mark = soundMark();
    auto& input = engine::input::Input::of(r);
    switch (c.press) {
      case Press::DoubleClick:
        button->click();
        // The second click comes in the same frame, before any new scene can run, and must neither
        // load nor sound again.
        button->click();
        break;
      case Press::Enter:
        input.queue(InputEvent::keyDown(engine::input::Key::Enter));
        frames(1);
        // The key is released before it goes down again, so the second Enter is a press of its own
        // and not the first one held. The frames after the switch deliver both events.
        input.queue(InputEvent::keyUp(engine::input::Key::Enter));
        input.queue(InputEvent::keyDown(engine::input::Key::Enter));
        break;
      case Press::ClickThenCall:
        button->click();
        c.isSuccess ? success->OpenNextLevel() : fail->ReloadLevel();
        break;
      case Press::Pointer: {
        // Laid out first, so that the point tapped is where the button is in this window.
        engine::ui::UiSystem::of(r).layout({1280, 720});
        const glm::vec2 at = rect->screenRect().centre();
        for (int tap = 0; tap < 2; ++tap) {
          input.queue(InputEvent::mouseMove(at, {0, 0}));
          input.queue(InputEvent::mouseDown(engine::input::MouseButton::Left, at));
          input.queue(InputEvent::mouseUp(engine::input::MouseButton::Left, at));
          frames(1);
          // Once a scene has loaded, the button belongs to the past, and a second tap would land
          // on the new scene instead.
          if (!loads.empty()) break;
        }
        break;
      }
    }
    frames(3);
    // On failure the two numbers name the case: 12 is the success screen with Press::Pointer, 03
    // the fail screen with Press::ClickThenCall.
    EXPECT_EQ(loads, (std::vector<int>{c.expectedScene})) << c.isSuccess << int(c.press);
    EXPECT_EQ(sounds(mark), (std::vector<std::string>{"click"})) << c.isSuccess << int(c.press);
  }
}

TEST_F(EndScreens, NoInputReachesTheButtonBeforeItHasLanded) {
  start();
  // The fail screen is used because it shows at once; two frames later it is active while its
  // button has not begun to rise.
  EventManager::Instance()->OnONLevelEnd(false);
  frames(2);  // shown, the button still below the screen
  loads.clear();
  engine::input::Input::of(r).queue(engine::input::InputEvent::keyDown(engine::input::Key::Enter));
  frames(3);
  EXPECT_TRUE(loads.empty()) << "Enter does not press a button that is off screen";
}

// Both end screens come up over the standings: each card lands beside the standings, and the
// five rows stay clear of the card, the bands, the title and the button, whole on the screen.
TEST_F(EndScreens, CardsLandBesideTheStandingsSoThatBothRead) {
  wholeHud = true;
  using engine::ui::ScreenRect;
  auto str = [](const ScreenRect& r) {
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height));
  };
  for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(400, 300)}) {
    for (bool isSuccess : {true, false}) {
      const std::string where =
          std::string(isSuccess ? "success" : "fail") + " at " + std::to_string(int(window.x));
      start();
      // Queued before the frames run, so that the HUD goes through its whole animation at this
      // window size and not only through the last layout.
      engine::input::Input::of(r).queue(
          engine::input::InputEvent::resized(glm::ivec2(window)));
      engine::SceneObject* standings = r.findObject("Standings");
      ASSERT_NE(standings, nullptr);
      // The panel is the standings' second child and the rows are in that panel's first child; a
      // change in the HUD's child order has to be followed here.
      auto* panel = standings->child(1)->getComponent<UiRect>();
      panel->anchoredPosition.x = 0.0f;  // where its own slide-in leaves it
      EventManager::Instance()->OnONLevelEnd(isSuccess);
      until(r.time().time, 6.0);  // everything has landed
      auto& ui = engine::ui::UiSystem::of(r);
      ui.layout(window);

      // Both branches need one type, hence the cast to the shared base on the first; the second
      // then converts to it by itself.
      UI::EndScreen& screen = isSuccess ? static_cast<UI::EndScreen&>(*success) : *fail;
      std::vector<UiRect*> others;  // every element of the screen but the veil
      for (UiRect* rect : screen.rects())
        if (rect->object().name() != "Background") others.push_back(rect);
      // Stops the test if the card is still on its way, since the overlaps below mean something
      // only at its final place.
      ASSERT_EQ(screen.getComponent<UI::EndCardLayout>()->progress(), 1.0f) << where;
      engine::SceneObject* rows = standings->child(1)->child(0);
      // Each row is checked twice over: whole inside the window, and clear of each element of the
      // screen except the veil, which would meet them all.
      for (size_t k = 0; k < rows->childCount(); ++k) {
        const ScreenRect row = rows->child(k)->getComponent<UiRect>()->screenRect();
        EXPECT_GE(row.x, 0.0f) << where << " row " << k;
        EXPECT_GE(row.y, 0.0f) << where << " row " << k;
        EXPECT_LE(row.x + row.width, window.x) << where << " row " << k;
        EXPECT_LE(row.y + row.height, window.y) << where << " row " << k;
        for (UiRect* other : others)
          EXPECT_FALSE(meets(row, other->screenRect()))
              << where << ": row " << k << " (" << str(row) << ") under "
              << other->object().name() << " (" << str(other->screenRect()) << ")";
      }
      for (UiRect* card : others) {
        const std::string name = card->object().name();
        if (name == "SolidTop" || name == "SolidBottom") continue;  // past the sides on purpose
        const ScreenRect c = card->screenRect();
        // Half a pixel is allowed at the right and bottom edges for rounding when units are scaled
        // to the window.
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= window.x + 0.5f &&
                    c.y + c.height <= window.y + 0.5f)
            << where << ": " << name << " (" << str(c) << ") on the screen";
      }
      UiRect* button = isSuccess ? success->continueButton() : fail->tryAgainButton();
      EXPECT_EQ(ui.buttonAt(button->screenRect().centre()),
                button->getComponent<engine::ui::Button>())
          << where << ": the standings, drawn over the screen, leave its button free";
    }
  }
}

// In short, wide windows too, the fail card's face stays under its best time and clear of the
// button, and on the screen.
TEST_F(EndScreens, TheFailCardsFaceKeepsClearOfItsTextsAndTheButtonAtAnySize) {
  wholeHud = true;
  using engine::ui::ScreenRect;
  for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1600, 600), glm::vec2(2560, 1080),
                           glm::vec2(3440, 1440), glm::vec2(1024, 768), glm::vec2(800, 600)}) {
    const std::string where = std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
    start();
    engine::input::Input::of(r).queue(engine::input::InputEvent::resized(glm::ivec2(window)));
    EventManager::Instance()->OnONLevelEnd(false);
    until(r.time().time, 6.0);
    auto& ui = engine::ui::UiSystem::of(r);
    ui.layout(window);
    // By the child order checked above, 4 is the face and 1 the top frame that holds both texts.
    const ScreenRect face = fail->rects()[4]->screenRect();
    EXPECT_TRUE(face.x >= 0 && face.y >= 0 && face.x + face.width <= window.x + 0.5f &&
                face.y + face.height <= window.y + 0.5f)
        << where << ": the face on the screen";
    // Neither line is asked whether it is showing: the face has to leave room for both, so that a
    // new best time never lands on it.
    for (const char* text : {"BestTime", "NewBest"}) {
      engine::SceneObject* line = fail->rects()[1]->object().findChild(text);
      ASSERT_NE(line, nullptr) << text;
      EXPECT_FALSE(meets(face, line->getComponent<UiRect>()->screenRect())) << where << ": " << text;
    }
    EXPECT_FALSE(meets(face, fail->tryAgainButton()->screenRect())) << where << ": the button";
  }
}
