/*
 * Builds the place readout and the big message label under one root that covers the canvas.
 * Number, suffix and message start empty, the field's size starts inactive, and the
 * PlacementCounter on the root is given the tracker entry named "Player".
 */
#include "content/prefabs/hud/HudKit.h"

#include "content/art/Palette.h"
#include "content/course/LevelData.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/race/PositionTrackerSO.h"
#include "game/ui/PlacementCounter.h"
#include "game/ui/ShownWithText.h"

namespace content::hud {

// Top right the place, big, with its ordinal and the field small; the cheers and warnings go
// centre-top in big type.
void buildPlacement(HudBuild& b) {
  using engine::ui::TextAlign;
  auto& r = b.runtime;
  // The opponents list leaves out the player, hence the one added: 4 opponents make the total read
  // "/5".
  const int racers = static_cast<int>(b.level.opponents.size()) + 1;
  auto& placement =
      element(r, b.canvas, "Placement", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
  // Created with no size, the root is stretched so that its children's corner and top-centre
  // anchors fall on the canvas's own.
  placement.getComponent<engine::ui::UiRect>()->stretchToParent();
  placement.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  auto& box = hudPanel(r, placement, "Back", {1, 1}, {1, 1}, {-18, -16}, {180, 104});
  // The box goes into the panel list, not the root, whose rect is the whole canvas.
  b.hud.panels.push_back(box.getComponent<engine::ui::UiRect>());
  auto& place = label(r, placement, "Number", "", 92.0f, {1, 1}, {1, 1}, {-104, -18}, {70, 100},
                      TextAlign::Right);
  place.outlineWidth = 4.0f;
  auto& message =
      label(r, placement, "Message", "", 76.0f, {0.5f, 1}, {0.5f, 0.5f}, {0, -200}, {1000, 110});
  message.colour = palette::kAccent;
  message.outlineWidth = 6.0f;
  message.shadowColour = palette::rounded(palette::kNavy, 0.6f);
  message.shadowOffset = {4.0f, -5.0f};
  message.object().setActive(false);
  b.hud.message = &message;
  // It starts at x -104, where the right-aligned number ends, so the two meet there. It is 44 high
  // from -26, which puts its foot at -70, where the total begins.
  auto& suffix = label(r, placement, "Suffix", "", 40.0f, {1, 1}, {0, 1}, {-104, -26}, {54, 44},
                       TextAlign::Left);
  suffix.outlineWidth = 3.0f;
  auto& total = label(r, placement, "Total", "/" + std::to_string(racers), 32.0f, {1, 1}, {0, 1},
                      {-104, -70}, {60, 40}, TextAlign::Left);
  total.colour = palette::kAccent;
  // A place or nothing: the field's size waits for the first place.
  total.object().setActive(false);
  auto& totalView = placement.addComponent<UI::ShownWithText>();
  totalView.label = &place;
  totalView.shown = &total.object();
  placement.addComponent<UI::PlacementCounter>().playerPositionTracker =
      &r.assets<Positioning::PositionTrackerSO>().get("Player");
  quiet(placement);
}

}  // namespace content::hud
