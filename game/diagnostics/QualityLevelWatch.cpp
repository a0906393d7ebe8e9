#include "game/diagnostics/QualityLevelWatch.h"

#include "engine/core/Runtime.h"
#include "game/diagnostics/Utility.h"

namespace Utilities {

QualityLevelWatch& QualityLevelWatch::of(engine::Runtime& runtime) {
  if (auto* watch = runtime.system<QualityLevelWatch>()) return *watch;
  return runtime.addSystem<QualityLevelWatch>();
}

void QualityLevelWatch::onPhase(engine::FramePhase phase, engine::Runtime&) {
  // The cameras' phase is the last before the render: every update has run by then.
  if (phase == engine::FramePhase::Cameras) Utility::CheckQualityLevel();
}

}  // namespace Utilities
