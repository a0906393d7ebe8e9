/*
 * Drives an orbit camera through the runtime's frame loop with queued mouse events, then compares
 * its angles, distance and world position with values worked out by hand. Input is queued first
 * and read by the next runFrame, so the steps go queue, run, check. State carries over between
 * steps: the button pressed early stays down for the later drags, and the pitch drag starts from
 * the yaw already reached.
 */
#include <gtest/gtest.h>

#include "engine/cameras/OrbitCamera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace engine;
using namespace engine::cameras;
using engine::input::InputEvent;
using engine::input::MouseButton;

TEST(OrbitCamera, DraggingOrbitsAndTheWheelZoomsWithinLimits) {
  Runtime r;
  auto& input = input::Input::of(r);
  auto& target = r.createObject("craft");
  target.transform().setPosition({5, 0, 5});
  auto& orbit = r.createObject("orbit").addComponent<OrbitCamera>();
  orbit.target = &target;
  orbit.yaw = 0;
  orbit.pitch = 0;
  orbit.distance = 10;
  // A zero offset makes the camera circle the target's own position, which the position and
  // distance checks below rely on.
  orbit.targetOffset = {0, 0, 0};
  r.runFrame(1.0f / 60);
  EXPECT_NEAR(glm::distance(orbit.transform().position(), glm::vec3(5, 0, -5)), 0, 1e-4f)
      << "behind the target along -z";

  // Moving without a button does nothing; the press frame's motion neither.
  input.queue(InputEvent::mouseMove({500, 300}, {40, 0}));
  r.runFrame(1.0f / 60);
  input.queue(InputEvent::mouseDown(MouseButton::Left, {500, 300}));
  input.queue(InputEvent::mouseMove({540, 300}, {40, 0}));
  r.runFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(orbit.yaw, 0);
  // A 360 px drag right at 0.25 degrees per pixel: a quarter turn.
  input.queue(InputEvent::mouseMove({900, 300}, {360, 0}));
  r.runFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(orbit.yaw, 90);
  // At yaw 90 the camera faces +x, so it sits 10 units back from (5, 0, 5) along -x.
  EXPECT_NEAR(glm::distance(orbit.transform().position(), glm::vec3(-5, 0, 5)), 0, 1e-3f);
  EXPECT_NEAR(glm::dot(orbit.transform().forward(), glm::vec3(1, 0, 0)), 1, 1e-4f)
      << "looking at the target";

  // Pitch stops at its limit; the wheel zooms and stops at the nearest distance.
  input.queue(InputEvent::mouseMove({900, 2000}, {0, 1700}));
  input.queue(InputEvent::mouseWheel(50));
  r.runFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(orbit.pitch, orbit.maxPitch);
  EXPECT_FLOAT_EQ(orbit.distance, orbit.minDistance);
  EXPECT_NEAR(glm::distance(orbit.transform().position(), target.transform().position()),
              orbit.minDistance, 1e-3f);
  EXPECT_GT(orbit.transform().position().y, 0) << "pitched down onto the target from above";
}
