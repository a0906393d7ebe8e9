/*
 * Compares the mover's x with targetX() and queues a pointer event only when the hold must change;
 * _holding mirrors the last event queued.
 */
#include "content/scenes/SlalomPilot.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/player/PlayerMovement.h"

namespace content {

float SlalomPilot::targetX(float z) const {
  // Relies on increasing z: with rows at 10 and 30 and passMargin 1, z 10.5 still gives the first,
  // z 11 the second.
  for (const Gate& g : gates)
    if (z < g.z + passMargin) return g.centreX;
  return 0.0f;
}

void SlalomPilot::onUpdate() {
  if (!mover || !mover->canMove() || !mover->canSlalom()) {
    // Releases a held press, which would otherwise stay down while the mover cannot steer.
    if (_holding) {
      engine::input::Input::of(runtime()).queue(
          engine::input::InputEvent::mouseUp(engine::input::MouseButton::Left, pressAt));
      _holding = false;
    }
    return;
  }
  const glm::vec3 p = mover->transform().position();
  const float target = targetX(p.z);
  // Holding drifts toward +x. Inside the dead band the drift goes on as it is.
  bool hold = _holding;
  // With target 2 and deadBand 0.4 it presses below 1.6 and releases above 2.4.
  if (p.x < target - deadBand) hold = true;
  if (p.x > target + deadBand) hold = false;
  if (hold == _holding) return;
  _holding = hold;
  using engine::input::InputEvent;
  using engine::input::MouseButton;
  engine::input::Input::of(runtime()).queue(hold ? InputEvent::mouseDown(MouseButton::Left, pressAt)
                                                 : InputEvent::mouseUp(MouseButton::Left, pressAt));
}

}  // namespace content
