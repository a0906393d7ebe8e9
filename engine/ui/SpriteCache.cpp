/*
 * Looks the cache up among the runtime's systems, adding one when none is found.
 */
#include "engine/ui/SpriteCache.h"

#include "engine/core/Runtime.h"

namespace engine::ui {

SpriteCache& SpriteCache::of(Runtime& runtime) {
  if (auto* cache = runtime.system<SpriteCache>()) return *cache;
  return runtime.addSystem<SpriteCache>();
}

}  // namespace engine::ui
