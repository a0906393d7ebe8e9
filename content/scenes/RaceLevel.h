#pragma once
// Builds a race level scene from its level file: course, racers, cameras and HUD.
#include <string>

namespace engine {
class Runtime;
}

#include <optional>

#include "content/autopilot/Autopilot.h"

namespace content {

// Whether the race levels put a pilot on the player's joystick (a demo, or a headless race).
void setAutopilot(std::optional<PilotSkill> skill);

// Throws std::runtime_error with one line naming the file when it cannot be loaded.
void buildRaceLevel(engine::Runtime& runtime, const std::string& levelFile);

}  // namespace content
