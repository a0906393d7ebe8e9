/*
 * Expands the WR_CLIPS list into a constant table of clip recipes; a sound is synthesised only
 * when its make function is called.
 */
#include "content/audio/ClipCatalogue.h"

namespace content::audio {
namespace {

enum class Playback { Once, Loops };

}  // namespace

std::span<const ClipRecipe> clipCatalogue() {
#define WR_CLIP_RECIPE(name, recipe, playback, player, field) \
  {#name, [] { return recipe; }, Playback::playback == Playback::Loops},
  // Static storage keeps the returned span valid after the call.
  static constexpr ClipRecipe kClips[] = {WR_CLIPS(WR_CLIP_RECIPE)};
#undef WR_CLIP_RECIPE
  return kClips;
}

}  // namespace content::audio
