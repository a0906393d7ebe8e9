/*
 * Builds the race clock: a small backed panel with one time label and the StopWatchController on
 * its root.
 */
#include "content/prefabs/hud/HudKit.h"

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/ui/StopWatchController.h"

namespace content::hud {

// Under the lap display: the race clock.
void buildStopWatch(HudBuild& b) {
  auto& r = b.runtime;
  // The lap display starts at -20 and is 64 high, so -84 puts this panel's top right at its foot.
  auto& watch = element(r, b.canvas, "StopWatch", {0, 1}, {0, 1}, {18, -84}, {196, 50}).object();
  watch.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  hudPanel(r, watch, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {196, 50});
  b.hud.panels.push_back(watch.getComponent<engine::ui::UiRect>());
  label(r, watch, "Time", "00:00:00", 34.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 46});
  watch.addComponent<UI::StopWatchController>();
  quiet(watch);
}

}  // namespace content::hud
