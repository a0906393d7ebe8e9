#pragma once
// The title menu, after the logo and the loading: Race (the three courses in their loop, from
// the first), Time Trial (a course chosen from a list with its best time-trial time), the
// Playground, Settings and Quit (asked first). It is a menu on the menu stack, so the mouse,
// touch, keys and pads work it as every other panel; Escape or B asks to quit. The pause
// panel's Menu comes back to it through the start-up scene, which then opens it at once.
// A run without it (headless and scripted runs, unless --menu asks) goes from the logo
// straight into the first race, as it always has.
#include <optional>
#include <string>
#include <vector>

#include "content/prefabs/CourseChoicePanel.h"
#include "content/prefabs/TitlePanel.h"
#include "engine/core/FrameOrder.h"

namespace content {

class TitleMenu : public engine::RuntimeSystem {
 public:
  static constexpr int kStartupScene = 0;
  static constexpr int kPlaygroundScene = 1;
  static constexpr int kFirstRace = 2;

  // The run's title menu, or nullptr when the run has none.
  static TitleMenu* of(engine::Runtime& runtime);

  // Opens the menu (built on first use) over the start-up screen.
  void open(engine::Runtime& runtime);
  // From a race or the playground: back to the start-up screen, which opens the menu at once.
  void backToMenu(engine::Runtime& runtime);
  // backToMenu, or in a run without the menu the start-up scene, off trial.
  static void leaveToMenu(engine::Runtime& runtime);
  // True once after backToMenu: the start-up screen skips the logo.
  bool takeStraightToMenu();
  bool isOpen(const engine::Runtime& runtime) const;

  const TitlePanel& panel() const { return panel_; }
  const CourseChoicePanel& courseChoice() const { return courses_; }
  // How the course choice writes a best time: "BEST 01:23:45", or "NO TIME YET".
  static std::string bestLine(const std::optional<double>& seconds);

  void onPhase(engine::FramePhase, engine::Runtime&) override {}

 private:
  struct Course {
    int scene = 0;
    std::string name;  // as the level file has it (its file name when it cannot be read)
    std::string key;   // BestTimes::key of the course as raced
  };
  void build(engine::Runtime& runtime);
  void choose(engine::Runtime& runtime, TitlePanel::Choice choice);
  void openCourseChoice(engine::Runtime& runtime);
  void race(engine::Runtime& runtime, int scene, bool timeTrial);

  std::vector<Course> courseList_;
  TitlePanel panel_;
  CourseChoicePanel courses_;
  bool straightToMenu_ = false;
};

}  // namespace content
