#pragma once
namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace content {

struct LevelData;

// The success and fail panels under the HUD canvas, each with its controller and its five
// elements in the order the controllers take them (success: top band, bottom band, frame,
// title, continue button; fail: background, top frame, title, try-again button, shocked
// face). Everything starts hidden and off screen. Build them after the rest of the HUD so
// they draw on top.
void buildEndScreens(engine::Runtime& runtime, engine::SceneObject& hudCanvas,
                     const LevelData& level);

}  // namespace content
