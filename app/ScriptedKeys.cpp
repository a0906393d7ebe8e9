#include "app/ScriptedKeys.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace app {

// Queued at the end of a frame, the press or release is what the next frame reads.
void ScriptedKeys::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase != engine::FramePhase::EndOfFrame) return;
  auto& input = engine::input::Input::of(runtime);
  const double next = runtime.time().time + runtime.time().frameDeltaTime;
  for (Hold& h : holds_) {
    if (h.done) continue;
    if (!h.down && next + 1e-9 >= h.from) {
      input.queue(engine::input::InputEvent::keyDown(h.key));
      h.down = true;
    } else if (h.down && next + 1e-9 >= h.from + h.seconds) {
      input.queue(engine::input::InputEvent::keyUp(h.key));
      h.done = true;
    }
  }
}

}  // namespace app
