// The title menu in a run of the build list: the logo leads to it, keys, a pad and the pointer
// work it, Race and a course's time trial open their levels (the trial alone on the course),
// and the way back from a race opens it at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/course/LevelLoader.h"
#include "content/prefabs/QuitQuestion.h"
#include "content/scenes/TimeTrial.h"
#include "content/scenes/TitleMenu.h"
#include "content/settings/BestTimeBook.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuStack.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/opponents/OpponentMovement.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/ui/LapSplit.h"

namespace {

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;

using engine::input::GamepadButton;
using engine::input::InputEvent;
using engine::input::Key;
using engine::input::MouseButton;
using content::TitlePanel;

struct Title : testing::Test {
  engine::Runtime r;
  content::TitleMenu* menu = nullptr;
  content::BestTimeBook* book = nullptr;

  void SetUp() override {
    ASSERT_TRUE(kAssets);
    content::registerBuildList(r.scenes());
    book = &r.addSystem<content::BestTimeBook>();
    menu = &r.addSystem<content::TitleMenu>();
    r.start(content::TitleMenu::kStartupScene);
  }
  void frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& e : events) engine::input::Input::of(r).queue(e);
    r.runFrame(1.0f / 60.0f);
  }
  void press(Key key) {
    frame({InputEvent::keyDown(key)});
    frame({InputEvent::keyUp(key)});
  }
  void pad(GamepadButton button) {
    frame({InputEvent::gamepadButtonDown(0, button)});
    frame({InputEvent::gamepadButtonUp(0, button)});
  }
  void click(const engine::ui::Button& button) {
    frame();  // laid out with whatever opened last frame
    glm::vec2 at{-1.0f};
    for (const engine::ui::UiElement& e : engine::ui::UiSystem::of(r).elements())
      if (e.object == &button.object()) at = e.frame.screenRect().centre();
    ASSERT_GE(at.x, 0.0f) << "the button is laid out";
    frame({InputEvent::mouseMove(at, {}), InputEvent::mouseDown(MouseButton::Left, at)});
    frame({InputEvent::mouseUp(MouseButton::Left, at)});
  }
  void untilOpen() {
    for (int i = 0; i < 200 && !menu->isOpen(r); ++i) frame();
  }
  engine::ui::Button* focused() { return engine::ui::UiSystem::of(r).focused(); }
  engine::ui::Button* button(TitlePanel::Choice c) { return menu->panel().buttons[c]; }
  bool open(const engine::SceneObject* root) {
    return engine::ui::MenuStack::of(r).top() == root;
  }
};

}  // namespace

TEST_F(Title, TheLogoLeadsToTheMenuAndNotIntoARace) {
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_FALSE(menu->isOpen(r)) << "the logo has its time first";
  untilOpen();
  ASSERT_TRUE(menu->isOpen(r));
  EXPECT_NEAR(r.time().time, 2.0, 0.05);
  EXPECT_EQ(focused(), button(TitlePanel::Race));
  for (int i = 0; i < 300; ++i) frame();
  EXPECT_EQ(r.scenes().activeSceneIndex(), content::TitleMenu::kStartupScene) << "it waits";
}

// The same way through the menu by keys, by a pad and by the pointer: to the course choice
// and back, then to the quit question, which goes back without quitting.
TEST_F(Title, KeysPadAndPointerWorkTheMenu) {
  untilOpen();
  press(Key::Down);
  EXPECT_EQ(focused(), button(TitlePanel::TimeTrial));
  press(Key::Up);
  press(Key::Up);
  EXPECT_EQ(focused(), button(TitlePanel::Quit)) << "round from the top";
  frame({InputEvent::gamepadAdded(0)});
  pad(GamepadButton::DpadDown);
  pad(GamepadButton::DpadDown);
  EXPECT_EQ(focused(), button(TitlePanel::TimeTrial));
  pad(GamepadButton::A);
  ASSERT_TRUE(open(menu->courseChoice().root)) << "pad A chose Time Trial";
  EXPECT_EQ(focused(), menu->courseChoice().courses.front());
  pad(GamepadButton::B);
  EXPECT_TRUE(open(menu->panel().root));
  EXPECT_EQ(focused(), button(TitlePanel::TimeTrial)) << "back with its focus";

  click(*button(TitlePanel::TimeTrial));
  ASSERT_TRUE(open(menu->courseChoice().root)) << "a click chose it";
  click(*menu->courseChoice().back);
  EXPECT_TRUE(open(menu->panel().root));

  press(Key::Escape);
  const auto& quit = content::QuitQuestion::of(r).panel();
  ASSERT_TRUE(open(quit.root)) << "Escape asks to quit";
  EXPECT_EQ(focused(), quit.back);
  press(Key::Enter);
  EXPECT_TRUE(open(menu->panel().root));
  EXPECT_FALSE(r.quitRequested());
  click(*button(TitlePanel::Quit));
  ASSERT_TRUE(open(quit.root));
  press(Key::Right);
  press(Key::Enter);
  EXPECT_TRUE(r.quitRequested()) << "Quit, then QUIT";
}

TEST_F(Title, RaceOpensTheFirstLevelWithItsRivals) {
  untilOpen();
  press(Key::Enter);
  EXPECT_EQ(r.scenes().activeSceneIndex(), content::TitleMenu::kFirstRace);
  std::vector<Opponents::OpponentMovement*> rivals;
  r.findComponents(rivals);
  EXPECT_EQ(rivals.size(), 4u);
  EXPECT_FALSE(engine::ui::MenuStack::of(r).top()) << "no menu left over the race";
  EXPECT_EQ(r.findComponent<UI::LapSplit>(), nullptr);
}

// A trial on the second course: the course list shows each best trial, the level has the
// player alone with the splits against that best, and the way back opens the menu at once.
TEST_F(Title, ATimeTrialRacesTheChosenCourseAloneAgainstItsBest) {
  const std::vector<content::RaceCourse> courses = content::raceCourses();
  ASSERT_GE(courses.size(), 2u);
  content::LevelData second;
  std::string error;
  ASSERT_TRUE(content::loadLevel(courses[1].file, second, error)) << error;
  const std::string key = content::BestTimes::key(second.name, second.totalLapCount);
  book->recordRace(key, 80.0);  // a race's best, which the trial list never shows
  book->recordTrial(key, {{50.0, 100.0}});
  untilOpen();
  press(Key::Down);
  press(Key::Enter);
  ASSERT_TRUE(open(menu->courseChoice().root));
  const auto& best = menu->courseChoice().bestTexts;
  ASSERT_EQ(best.size(), courses.size());
  for (size_t i = 0; i < best.size(); ++i)
    EXPECT_EQ(best[i]->text, i == 1 ? "BEST 01:40:00" : "NO TIME YET") << i;
  press(Key::Down);
  press(Key::Enter);
  EXPECT_EQ(r.scenes().activeSceneIndex(), courses[1].scene);
  std::vector<Opponents::OpponentMovement*> rivals;
  r.findComponents(rivals);
  EXPECT_TRUE(rivals.empty()) << "alone on the course";
  EXPECT_NE(r.findComponent<Player::PlayerMovementAlt>(), nullptr);
  const auto* split = r.findComponent<UI::LapSplit>();
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->reference, (std::vector<double>{50.0, 100.0}));

  content::TitleMenu::of(r)->backToMenu(r);
  frame();
  frame();
  EXPECT_EQ(r.scenes().activeSceneIndex(), content::TitleMenu::kStartupScene);
  EXPECT_TRUE(menu->isOpen(r)) << "straight to the menu, no logo";
  EXPECT_FALSE(content::TimeTrial::of(r).on(courses[1].scene));
}
