#include "content/replay/GhostTrack.h"

#include <gtest/gtest.h>

namespace content {
namespace {

// The ghost between two frames is between their poses, and holds the first and the last
// outside the track (before GO it waits on the grid; after its race it stays where it ended).
TEST(GhostTrack, PosesBetweenFramesAreInterpolatedAndTheEndsHeld) {
  GhostTrack track;
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  track.poses = {{0.0, {0, 0, 0}, glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)},
                 {0.5, {0, 0, 10}, turned, glm::quat(1, 0, 0, 0)},
                 {1.0, {4, 0, 10}, turned, turned}};
  const struct {
    double t;
    glm::vec3 position;
    float yawDegrees;
  } cases[] = {{-1.0, {0, 0, 0}, 0},  {0.0, {0, 0, 0}, 0},    {0.25, {0, 0, 5}, 45},
               {0.5, {0, 0, 10}, 90}, {0.75, {2, 0, 10}, 90}, {1.0, {4, 0, 10}, 90},
               {30.0, {4, 0, 10}, 90}};
  for (const auto& c : cases) {
    const GhostPose p = track.at(c.t);
    EXPECT_NEAR(glm::distance(p.position, c.position), 0.0f, 1e-5f) << c.t;
    EXPECT_NEAR(glm::degrees(glm::angle(p.rotation)), c.yawDegrees, 1e-3f) << c.t;
  }
  EXPECT_NEAR(glm::degrees(glm::angle(track.at(0.75).lean)), 45.0f, 1e-3f);
}

}  // namespace
}  // namespace content
