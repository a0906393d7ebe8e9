#include "content/art/Palette.h"
#include "content/course/LevelData.h"
#include "content/prefabs/hud/HudKit.h"
#include "content/settings/BestTimeBook.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/LapSplit.h"

namespace content::hud {

// In a time trial, under the messages: the split at each lap line against the course's best
// trial, as it was when this race began.
void buildLapSplit(HudBuild& b) {
  if (!b.timeTrial) return;
  auto& r = b.runtime;
  auto& piece =
      element(r, b.canvas, "LapSplit", {0.5f, 1}, {0.5f, 0.5f}, {0, -300}, {420, 96}).object();
  auto& group = piece.addComponent<engine::ui::CanvasGroup>();
  auto& text = label(r, piece, "Split", "", 68.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 96});
  text.outlineWidth = 5.5f;
  text.shadowColour = palette::rounded(palette::kNavy, 0.6f);
  text.shadowOffset = {3.0f, -4.0f};
  auto& split = piece.addComponent<UI::LapSplit>();
  split.text = &text;
  split.group = &group;
  split.aheadColour = palette::kAhead;
  split.behindColour = palette::kBehind;
  split.evenColour = palette::kWhite;
  if (const BestTimeBook* book = BestTimeBook::of(r))
    if (const auto best = book->bestTrial(BestTimes::key(b.level.name, b.level.totalLapCount)))
      split.reference = best->laps;
  quiet(piece);
  b.hud.lapSplit = &split;
}

}  // namespace content::hud
