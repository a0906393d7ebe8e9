// The start-up drift of a virtual camera and the mouse orbit and zoom.
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/cameras/CamOrbit.h"
#include "game/cameras/CameraPan.h"
#include "game/core/EventManager.h"

using engine::input::InputEvent;
using engine::input::MouseButton;

namespace {

struct Cameras : ::testing::Test {
  engine::Runtime r;
  void SetUp() override { Managers::EventManager::Instance(); }
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) r.runFrame(dt);
  }
  engine::input::Input& input() { return engine::input::Input::of(r); }
};

TEST(CameraPan, DriftsSidewaysUntilOneSecondAfterTheStartAndStaysThere) {
  for (float fps : {60.0f, 30.0f}) {
    SCOPED_TRACE(fps);
    engine::Runtime local;
    Managers::EventManager::Instance();
    auto& o = local.createObject("PanCamera");
    auto& vcam = o.addComponent<engine::cameras::VirtualCamera>();
    vcam.followOffset = {2.0f, 3.0f, -8.0f};
    o.addComponent<Utilities::CameraPan>().moveSpeed = 1.5f;
    const float dt = 1.0f / fps;
    auto run = [&](double seconds) {
      for (int i = 0; i < int(seconds * fps + 0.5); ++i) local.runFrame(dt);
    };

    run(2.0);  // the countdown: drifting from the very first frame
    EXPECT_NEAR(vcam.followOffset.x, 2.0f + 1.5f * 2.0f, 1e-3f);
    Managers::EventManager::Instance()->OnONLevelStart();
    run(0.5);
    EXPECT_NEAR(vcam.followOffset.x, 2.0f + 1.5f * 2.5f, 1e-3f) << "still drifting";
    run(1.5);
    // The delayed call lands in the first frame at or after 1 s; that frame has moved it.
    EXPECT_NEAR(vcam.followOffset.x, 2.0f + 1.5f * 3.0f, 1.5f * dt + 1e-3f);
    const glm::vec3 stopped = vcam.followOffset;
    run(3.0);
    EXPECT_EQ(vcam.followOffset, stopped) << "stays put, not reset";
    EXPECT_EQ(stopped.y, 3.0f);
    EXPECT_EQ(stopped.z, -8.0f);
  }
}

// An orbit camera 10 m behind and 2 m above its target, looking at it, with the mouse axes
// at 0.1 per pixel and per wheel notch. Frames are one fixed step long, so each frame's
// pointer motion is read by exactly one step.
struct Orbit : Cameras {
  static constexpr float kStep = 0.02f;
  engine::SceneObject* target = nullptr;
  engine::Camera* camera = nullptr;
  Utilities::CamOrbit* orbit = nullptr;

  void SetUp() override {
    Cameras::SetUp();
    input().setMouseAxisScale(0.1f);
    input().setScrollAxisScale(0.1f);
    target = &r.createObject("Target");
    auto& o = r.createObject("Camera");
    camera = &o.addComponent<engine::Camera>();
    orbit = &o.addComponent<Utilities::CamOrbit>();
    orbit->target = engine::ObjectHandle(target);
    place({0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    r.runFrame(kStep);  // the first frame has no fixed step: start from a running clock
  }
  void place(glm::vec3 targetAt, glm::quat targetRotation) {
    target->transform().setPosition(targetAt);
    target->transform().setRotation(targetRotation);
    const glm::vec3 eye = targetAt + targetRotation * glm::vec3(0.0f, 2.0f, -10.0f);
    camera->transform().setPosition(eye);
    camera->transform().setRotation(
        engine::math::lookRotation(targetAt - eye, targetRotation * glm::vec3(0, 1, 0)));
  }
  // One frame with the right button held (or not) and the pointer moved by dx pixels.
  void drag(float dx, bool rightHeld) {
    if (rightHeld) input().queue(InputEvent::mouseDown(MouseButton::Right, {400, 300}));
    input().queue(InputEvent::mouseMove({400 + dx, 300}, {dx, 0}));
    r.runFrame(kStep);
    if (rightHeld) input().queue(InputEvent::mouseUp(MouseButton::Right, {400 + dx, 300}));
  }
};

TEST_F(Orbit, ARightDragTurnsTheCameraAboutTheTargetsUpAxisAndKeepsItLookingAtIt) {
  struct Case {
    const char* name;
    glm::vec3 at;
    glm::quat rotation;
  } cases[] = {
      {"upright at the origin", {0, 0, 0}, glm::quat(1, 0, 0, 0)},
      {"elsewhere, turned", {30, 1, -12}, engine::math::fromEuler(0.0f, 70.0f, 0.0f)},
      {"lying on its side", {5, 0, 5}, engine::math::fromEuler(0.0f, 0.0f, 90.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(c.at, c.rotation);
    const glm::vec3 up = c.rotation * glm::vec3(0, 1, 0);
    const glm::vec3 before = camera->transform().position() - c.at;
    drag(25.0f, true);  // 25 px x 0.1 x 4 degrees = 10 degrees
    const glm::vec3 after = camera->transform().position() - c.at;
    const glm::vec3 expected = engine::math::angleAxis(10.0f, up) * before;
    EXPECT_NEAR(glm::distance(after, expected), 0.0f, 1e-3f) << glm::to_string(after);
    EXPECT_NEAR(glm::dot(after, up), glm::dot(before, up), 1e-3f) << "height along up kept";
    const glm::vec3 forward = camera->transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(forward, glm::normalize(-after)), 0.9999f) << "still facing the target";
  }
}

TEST_F(Orbit, APositiveDragTurnsClockwiseSeenFromAbove) {
  drag(25.0f, true);
  // From behind (-z), a clockwise turn seen from above swings the camera toward -x.
  EXPECT_LT(camera->transform().position().x, -1.0f);
}

TEST_F(Orbit, WithoutTheRightButtonOrATargetTheCameraStaysPut) {
  const glm::vec3 at = camera->transform().position();
  const glm::quat facing = camera->transform().rotation();
  drag(40.0f, false);
  EXPECT_EQ(camera->transform().position(), at);
  EXPECT_EQ(camera->transform().rotation(), facing);
  orbit->target = nullptr;
  drag(40.0f, true);
  EXPECT_EQ(camera->transform().position(), at);
  EXPECT_EQ(camera->transform().rotation(), facing);
  EXPECT_EQ(camera->fieldOfView, 60.0f) << "no scroll, no zoom";
}

TEST_F(Orbit, TheWheelZoomsTheMainCameraWithinItsLimits) {
  struct Case {
    float startFov;
    float notches;
    float expected;
  } cases[] = {
      {60.0f, 5.0f, 60.0f - 0.5f * 17.0f},   // wheel up: narrower
      {60.0f, -5.0f, 60.0f + 0.5f * 17.0f},  // wheel down: wider
      {40.0f, 10.0f, 35.0f},                 // clamped at minFov
      {95.0f, -10.0f, 100.0f},               // clamped at maxFov
      {120.0f, 0.0f, 100.0f},  // out of range from the scene: brought in on the first step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startFov << " " << c.notches);
    camera->fieldOfView = c.startFov;
    if (c.notches != 0.0f) input().queue(InputEvent::mouseWheel(c.notches));
    r.runFrame(kStep);
    EXPECT_NEAR(camera->fieldOfView, c.expected, 1e-4f);
    r.runFrame(kStep);
    EXPECT_NEAR(camera->fieldOfView, c.expected, 1e-4f) << "the wheel counts once";
  }
}

}  // namespace
