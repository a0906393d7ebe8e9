#pragma once
namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class Image;
class UiRect;
}  // namespace engine::ui
namespace UI {
class EndCardLayout;
}

namespace content {

struct LevelData;

// The success and fail panels under the HUD canvas, each with its controller and its five
// elements in the order the controllers take them (success: top band, bottom band, frame,
// title, continue button; fail: background, top frame, title, try-again button, shocked
// face). Everything starts hidden and off screen. Each lays its card out beside the
// standings once they are given (build the standings after the screens, so that they draw
// over the fail screen's veil and read).
struct EndScreenLayouts {
  UI::EndCardLayout* success = nullptr;
  UI::EndCardLayout* fail = nullptr;
  // The standings panel and the dimming under it, for both screens.
  void besideStandings(engine::ui::UiRect* standings, engine::ui::Image* dim);
};
EndScreenLayouts buildEndScreens(engine::Runtime& runtime, engine::SceneObject& hudCanvas,
                                 const LevelData& level);

}  // namespace content
