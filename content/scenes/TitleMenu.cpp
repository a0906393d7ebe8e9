/*
 * Drives the title menu, from its buttons to the scene that loads next. Opening it builds the
 * panels if needed and pushes the main one on the menu stack; a button press goes through choose,
 * which starts a scene, stacks the course choice, or hands over to the settings or the quit
 * question. Race starts go through race, which sets or clears the time trial before loading.
 */
#include "content/scenes/TitleMenu.h"

#include <filesystem>

#include "content/BuildList.h"
#include "content/course/LevelLoader.h"
#include "content/prefabs/QuitQuestion.h"
#include "content/scenes/TimeTrial.h"
#include "content/settings/BestTimeBook.h"
#include "content/settings/SettingsMenu.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuStack.h"
#include "engine/ui/Text.h"
#include "game/ui/StopWatchController.h"

namespace content {

// Null when the run has no title menu: unlike TimeTrial::of, this adds nothing, so callers must
// check.
TitleMenu* TitleMenu::of(engine::Runtime& runtime) {
  return runtime.system<TitleMenu>();
}

std::string TitleMenu::bestLine(const std::optional<double>& seconds) {
  if (!seconds) return "NO TIME YET";
  return "BEST " + UI::StopWatchController::FormatTime(static_cast<float>(*seconds));
}

void TitleMenu::build(engine::Runtime& r) {
  for (const RaceCourse& c : raceCourses()) {
    LevelData level;
    std::string error;
    // The file's stem is the fallback name: "levels/bay.json" would show as "bay" if loading
    // failed.
    Course course{c.scene, std::filesystem::path(c.file).stem().string(), {}};
    // A file that cannot be read says so when it is raced, as it always has.
    if (loadLevel(c.file, level, error)) {
      course.name = level.name;
      course.key = BestTimes::key(level.name, level.totalLapCount);
    }
    // Added even after a failed load, because the listeners and best times below use one index for
    // both this list and the panel's entries.
    courseList_.push_back(course);
  }
  panel_ = buildTitlePanel(r);
  for (int i = 0; i < TitlePanel::kChoiceCount; ++i)
    panel_.buttons[i]->addListener(
        [this, &r, i] { choose(r, static_cast<TitlePanel::Choice>(i)); });

  std::vector<std::string> names;
  for (const Course& c : courseList_) names.push_back(c.name);
  courses_ = buildCourseChoicePanel(r, names);
  for (size_t i = 0; i < courses_.courses.size(); ++i)
    courses_.courses[i]->addListener(
        [this, &r, i] { race(r, courseList_[i].scene, /*timeTrial=*/true); });
  courses_.back->addListener(
      [this, &r] { engine::ui::MenuStack::of(r).close(r, courses_.root); });
}

void TitleMenu::open(engine::Runtime& r) {
  if (!panel_.root) build(r);
  auto& stack = engine::ui::MenuStack::of(r);
  if (stack.isOpen(panel_.root)) return;
  // Back at the title, no course stays on trial.
  TimeTrial::of(r).end();
  engine::ui::MenuStack::Menu menu;
  menu.root = panel_.root;
  menu.items.assign(panel_.buttons.begin(), panel_.buttons.end());
  menu.back = [&r] { QuitQuestion::of(r).ask(r); };
  stack.push(r, std::move(menu), panel_.buttons[TitlePanel::Race]);
}

bool TitleMenu::isOpen(const engine::Runtime&) const {
  return panel_.root && panel_.root->activeSelf();
}

void TitleMenu::backToMenu(engine::Runtime& r) {
  TimeTrial::of(r).end();
  // Kept in this system for the start-up scene to collect through takeStraightToMenu.
  straightToMenu_ = true;
  r.scenes().loadScene(kStartupScene);
}

void TitleMenu::leaveToMenu(engine::Runtime& r) {
  if (auto* title = of(r)) return title->backToMenu(r);
  TimeTrial::of(r).end();
  r.scenes().loadScene(kStartupScene);
}

// Reading clears the flag, so one backToMenu gives one true answer and later calls get false.
bool TitleMenu::takeStraightToMenu() {
  const bool now = straightToMenu_;
  straightToMenu_ = false;
  return now;
}

void TitleMenu::choose(engine::Runtime& r, TitlePanel::Choice choice) {
  switch (choice) {
    case TitlePanel::Race:
      race(r, kFirstRace, /*timeTrial=*/false);
      break;
    case TitlePanel::TimeTrial:
      openCourseChoice(r);
      break;
    case TitlePanel::Playground:
      race(r, kPlaygroundScene, false);
      break;
    case TitlePanel::Settings:
      SettingsMenu::of(r).open(r, [] {});  // back to the title menu on close
      break;
    case TitlePanel::Quit:
      QuitQuestion::of(r).ask(r);
      break;
    case TitlePanel::kChoiceCount:
      break;
  }
}

// Fills in the best times at each opening, so a record set since the last one shows; without a
// book or a trial time the line reads "NO TIME YET".
void TitleMenu::openCourseChoice(engine::Runtime& r) {
  const BestTimeBook* book = BestTimeBook::of(r);
  for (size_t i = 0; i < courses_.bestTexts.size(); ++i) {
    std::optional<double> best;
    if (book)
      if (const auto trial = book->bestTrial(courseList_[i].key)) best = trial->seconds();
    courses_.bestTexts[i]->text = bestLine(best);
  }
  engine::ui::MenuStack::Menu menu;
  menu.root = courses_.root;
  menu.items.assign(courses_.courses.begin(), courses_.courses.end());
  menu.items.push_back(courses_.back);
  menu.back = [this, &r] { engine::ui::MenuStack::of(r).close(r, courses_.root); };
  engine::ui::MenuStack::of(r).push(r, std::move(menu));
}

void TitleMenu::race(engine::Runtime& r, int scene, bool timeTrial) {
  if (r.scenes().pendingLoad()) return;  // one press, one scene
  engine::ui::MenuStack::of(r).close(r, panel_.root);  // and the course choice over it
  // Both branches matter: an ordinary race clears an earlier trial, which would otherwise still
  // hold for the same scene.
  if (timeTrial)
    TimeTrial::of(r).begin(scene);
  else
    TimeTrial::of(r).end();
  r.scenes().loadScene(scene);
}

}  // namespace content
