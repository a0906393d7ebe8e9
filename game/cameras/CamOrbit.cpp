/*
 * Orbits this object's transform while the right button is held, and separately zooms the main
 * camera, which needs neither the button nor a target.
 */
#include "game/cameras/CamOrbit.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Utilities {

void CamOrbit::onFixedStep() {
  auto& input = engine::input::Input::of(runtime());
  if (input.rightButton() && target) {
    const engine::Transform& t = target->transform();
    const float degrees = input.axis("Mouse X") * xSpeed;
    // Orbit our object around the target's position about the target's up axis.
    const glm::quat turn = engine::math::angleAxis(degrees, t.up());
    const glm::vec3 pivot = t.position();
    transform().setPosition(pivot + turn * (transform().position() - pivot));
    // The same turn is applied to the rotation, so the target keeps its place in the view.
    transform().setRotation(turn * transform().rotation());
  }
  // Scrolling up narrows the view: 0.1 takes off 1.7 degrees, and from 36 the clamp stops it at
  // 35.
  if (engine::Camera* camera = engine::Camera::main(runtime()))
    camera->fieldOfView = std::clamp(
        camera->fieldOfView - input.axis("Mouse ScrollWheel") * sensitivity, minFov, maxFov);
}

}  // namespace Utilities
