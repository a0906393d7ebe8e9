/*
 * Connects frame timing to the settings model: the end of each frame feeds the picker, and each
 * change of level goes out through choose. The first eligible frame only sets the picker up, from
 * a kept choice or a fresh probe. Scene unloads take any pending step down.
 */
#include "content/settings/AutoQualityDriver.h"

#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

namespace content {
namespace {

// The build list's scenes (content/BuildList.h): the start-up scene draws the logo and no sea;
// the playground draws the sea; races are 2 and up.
constexpr int kFirstSeaScene = 1;
constexpr int kFirstRace = 2;

}  // namespace

void AutoQualityDriver::begin(engine::Runtime& runtime, glm::ivec2 size) {
  begun_ = true;
  size_ = size;
  const auto& quality = engine::render::QualitySettings::of(runtime);
  const int levels = static_cast<int>(quality.levelNames().size());
  const AutoQualityChoice& kept = model_.autoChoice();
  const int keptLevel = quality.levelIndex(kept.quality);
  // A kept level counts only if its name is still among the levels and both window dimensions
  // match; 1280 by 720 kept is no use at 1280 by 800.
  if (keptLevel >= 0 && kept.width == size.x && kept.height == size.y) {
    pick_ = AutoQuality::kept(levels, keptLevel);
    return;
  }
  pick_ = AutoQuality(levels);
  // With a single level there is nothing to probe, so the pick is decided already and is kept at
  // once.
  choose(runtime, pick_.decided());
}

void AutoQualityDriver::choose(engine::Runtime& runtime, bool keep) {
  const auto& names = engine::render::QualitySettings::of(runtime).levelNames();
  // AutoQuality counts at least one level even when given none, so level 0 can lie outside an
  // empty name list.
  if (pick_.level() < 0 || pick_.level() >= static_cast<int>(names.size())) return;
  model_.chooseAuto({names[static_cast<size_t>(pick_.level())], size_.x, size_.y}, keep);
}

void AutoQualityDriver::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase != engine::FramePhase::EndOfFrame || !model_.autoInForce()) return;
  const int scene = runtime.scenes().activeSceneIndex();
  const auto* renderer = runtime.system<engine::render::Renderer>();
  if (scene < kFirstSeaScene || !renderer) return;
  if (runtime.time().paused) {
    pick_.interrupt();
    return;
  }
  if (!begun_) {
    begin(runtime, renderer->drawableSize());
    pick_.interrupt();  // this frame's time is the load's
    return;
  }
  const double seconds = runtime.time().realDeltaTime;
  if (!pick_.decided()) {
    if (pick_.probeFrame(seconds)) choose(runtime, pick_.decided());
  } else if (scene >= kFirstRace) {
    pick_.raceFrame(seconds);
  }
}

void AutoQualityDriver::onSceneUnloaded(engine::Runtime& runtime) {
  // betweenRaces also drops the partial timings, even when no step is pending.
  if (pick_.betweenRaces()) choose(runtime, true);
}

}  // namespace content
