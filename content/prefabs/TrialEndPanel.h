#pragma once
// A time trial's end screen: the course, the race time, the best trial (or "NEW BEST!") and
// the buttons Retry, Watch replay and Menu, top to bottom, on a canvas of the race level's
// own over the standings. It starts hidden; the trial's end shows it and wires the buttons.
#include <string>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace content {

struct TrialEndPanel {
  engine::SceneObject* root = nullptr;
  engine::ui::Text* time = nullptr;  // "TIME 01:35:12"
  engine::ui::Text* best = nullptr;  // "BEST 01:33:00", or "NEW BEST!"
  engine::ui::Button* retry = nullptr;
  engine::ui::Button* watchReplay = nullptr;
  engine::ui::Button* menu = nullptr;
};

TrialEndPanel buildTrialEndPanel(engine::Runtime& runtime, const std::string& courseName);

}  // namespace content
