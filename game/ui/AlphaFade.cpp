/*
 * Runs a single routine from onStart that lowers the image's alpha frame by frame, keeping its
 * other channels, and then deactivates the object.
 */
#include "game/ui/AlphaFade.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/Easings.h"

namespace Utilities {

void AlphaFade::onStart() {
  _image = getComponent<engine::ui::Image>();
  startRoutine(AlphaFadeRoutine());
}

engine::Routine AlphaFade::AlphaFadeRoutine() {
  if (_image) {
    const glm::vec4 colour = _image->colour;
    for (EasedRamp ramp(kFadeTime); ramp.step(time().deltaTime);) {
      _image->colour = glm::vec4(colour.x, colour.y, colour.z, ramp.lerp(1.0f, 0.0f));
      co_await engine::nextFrame();
    }
  }
  // Reached without an image too, so the object is hidden either way.
  object().setActive(false);
}

}  // namespace Utilities
