#pragma once
// The time trial's course choice: its own canvas over the title menu, kept across scene loads,
// with one button per course (its name, and under it the course's best time-trial time) and
// Back at the bottom. It starts hidden; the title menu shows it and wires the buttons.
#include <string>
#include <vector>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace content {

struct CourseChoicePanel {
  engine::SceneObject* root = nullptr;
  std::vector<engine::ui::Button*> courses;  // in the order of the names given
  std::vector<engine::ui::Text*> bestTexts;  // one per course, under its name
  engine::ui::Button* back = nullptr;
};

CourseChoicePanel buildCourseChoicePanel(engine::Runtime& runtime,
                                         const std::vector<std::string>& courseNames);

}  // namespace content
