/*
 * Builds the lap readout from three labels, "LAP", the current number and "/" with the course's
 * lap total, adds the LapCounter to their shared root and lists that root among the HUD's panels.
 */
#include "content/prefabs/hud/HudKit.h"

#include "content/course/LevelData.h"

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/ui/LapCounter.h"

namespace content::hud {

// Top left: "LAP 1/2".
void buildLapDisplay(HudBuild& b) {
  using engine::ui::TextAlign;
  auto& r = b.runtime;
  auto& lap = element(r, b.canvas, "LapDisplay", {0, 1}, {0, 1}, {24, -20}, {220, 64}).object();
  lap.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  b.hud.panels.push_back(lap.getComponent<engine::ui::UiRect>());
  label(r, lap, "Title", "LAP", 30.0f, {0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 50}, TextAlign::Left);
  label(r, lap, "Number", "1", 48.0f, {0, 0.5f}, {0, 0.5f}, {78, 2}, {44, 60}, TextAlign::Right);
  label(r, lap, "Total", "/" + std::to_string(b.level.totalLapCount), 30.0f, {0, 0.5f}, {0, 0.5f},
        {124, -4}, {60, 50}, TextAlign::Left);
  // The counter's total comes from the same level field as the "Total" label, so the two agree.
  lap.addComponent<UI::LapCounter>().totalLapCount = b.level.totalLapCount;
}

}  // namespace content::hud
