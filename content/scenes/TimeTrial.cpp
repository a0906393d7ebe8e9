/*
 * Looks up the runtime's TimeTrial system, adding it when there is none yet.
 */
#include "content/scenes/TimeTrial.h"

#include "engine/core/Runtime.h"

namespace content {

TimeTrial& TimeTrial::of(engine::Runtime& runtime) {
  if (auto* trial = runtime.system<TimeTrial>()) return *trial;
  return runtime.addSystem<TimeTrial>();
}

}  // namespace content
