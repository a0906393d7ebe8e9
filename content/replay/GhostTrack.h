#pragma once
// Where a replay's player craft was, frame by frame: the ghost's path. It comes from playing
// the replay headless in a runtime of its own before the race it is shown in, so the race
// and the ghost never share anything but this list.
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class SceneObject;
}

namespace content {

struct Replay;

struct GhostPose {
  double t = 0.0;            // [Units: s] game time since the race level's load
  glm::vec3 position{0.0f};  // the craft's, world
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat lean{1.0f, 0.0f, 0.0f, 0.0f};  // the jet ski's own, inside the craft
};

struct GhostTrack {
  int level = 0;                 // build index of the race it was recorded on
  std::vector<GhostPose> poses;  // by time

  // The pose at `t`, between the two frames round it; the first before the start and the
  // last after the end. The track must not be empty.
  GhostPose at(double t) const;
};

// The player's craft as the ghost takes it, at `t` seconds since the race level's load: the
// craft's world pose and its jet ski's lean (the craft's second child). Both the replay played
// out and a race captured live take it so, which is what makes their tracks the same.
GhostPose poseOf(const engine::SceneObject& craft, double t);

// Plays the replay headless to its end and keeps the player's craft's pose after each frame;
// nullopt when its level has no player craft. Run it while no other runtime is running (it
// seeds the game's random generator and sets the race levels' pilot for its own runtime).
std::optional<GhostTrack> simulateGhost(const Replay& replay);

}  // namespace content
