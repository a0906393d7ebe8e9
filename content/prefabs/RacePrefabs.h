#pragma once
// The race's object hierarchies, with the child indices the game's components expect.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class Text;
class UiRect;
}

namespace Positioning {
struct PositionTrackerSO;
}
namespace UI {
class LapSplit;
class Minimap;
class RiderClearance;
}

namespace content {

struct CourseLayout;
struct LevelData;

// Racer colours, the player's first (art direction).
glm::vec4 racerColour(int racer);

// The player's craft: model at child 1 (surfer at model child 2, sprays at 3 and 4,
// confetti at 5, splash at 7), side-ray point at child 3.
engine::SceneObject& buildPlayerCraft(engine::Runtime& runtime, const LevelData& level,
                                      Positioning::PositionTrackerSO& record,
                                      engine::SceneObject* joystick);

// An opponent: jet-ski model at child 2 with its rider, name plate at child 3 (name label at
// its child 1, position label at its child 2; it fades behind the text its ClearOfText is
// given).
engine::SceneObject& buildOpponent(engine::Runtime& runtime, const LevelData& level, int index,
                                   Positioning::PositionTrackerSO& record,
                                   Positioning::PositionTrackerSO* playerRecord,
                                   const std::vector<glm::vec3>& waypoints);

// The nitro master: spots at children 0-5, canisters at 6 and 7.
engine::SceneObject& buildNosMaster(engine::Runtime& runtime, const CourseLayout& layout);

// The camera rig (start, idle, follow and nitro cameras at children 0-3) and the main camera.
engine::SceneObject& buildCameraRig(engine::Runtime& runtime, engine::SceneObject& player,
                                    const CourseLayout& layout);

struct Hud {
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* joystick = nullptr;
  UI::RiderClearance* clearance = nullptr;  // wants the player's model
  engine::ui::Text* countDown = nullptr;    // the big "3", "2", "1", "GO!"
  engine::ui::Text* message = nullptr;      // the cheers and warnings, centre-top
  UI::Minimap* minimap = nullptr;           // wants the course and the racers
  UI::LapSplit* lapSplit = nullptr;         // a time trial's, with its lap times
  std::vector<engine::ui::UiRect*> panels;  // the figures' panels a name plate gives way to
};
// The race HUD: lap display, count-down, the end screens, the standings panel (five rows) and
// the joystick, one piece each (content/prefabs/hud, listed in Hud.cpp). A time trial's HUD
// has the lap splits and no end screens (the trial has its own).
Hud buildHud(engine::Runtime& runtime, const LevelData& level,
             const std::vector<Positioning::PositionTrackerSO*>& records, bool timeTrial = false);

}  // namespace content
