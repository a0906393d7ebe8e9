/*
 * Builds the speed readout: a backing panel with a faint track, an accent fill over it, and the
 * number with its unit to the right. The SpeedBarController on the root is given the tracker entry
 * named "Player", and a PortraitPlacement holds the other position for portrait.
 */
#include "content/prefabs/hud/HudKit.h"

#include "content/art/Palette.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/race/PositionTrackerSO.h"
#include "game/ui/PortraitPlacement.h"
#include "game/ui/SpeedBarController.h"

namespace content::hud {

// Bottom centre: the speed bar and its number.
void buildSpeedBar(HudBuild& b) {
  using engine::ui::TextAlign;
  auto& r = b.runtime;
  auto& speed = element(r, b.canvas, "SpeedBar", {0.5f, 0}, {0.5f, 0}, {0, 18}, {420, 64}).object();
  speed.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  auto& speedBack = hudPanel(r, speed, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 64});
  b.hud.panels.push_back(speed.getComponent<engine::ui::UiRect>());
  element(r, speedBack.object(), "Track", {0, 0.5f}, {0, 0.5f}, {18, 0}, {260, 22})
      .object()
      .addComponent<engine::ui::Image>()
      .colour = {1.0f, 1.0f, 1.0f, 0.18f};
  // The fill hangs from the root and the track from the backing, but both parents are 420 by 64
  // and centred on each other, so equal offsets and sizes lay the fill exactly over the track.
  element(r, speed, "Fill", {0, 0.5f}, {0, 0.5f}, {18, 0}, {260, 22})
      .object()
      .addComponent<engine::ui::Image>()
      .colour = palette::kAccent;
  label(r, speed, "Unit", "km/h", 22.0f, {1, 0.5f}, {1, 0.5f}, {-14, -6}, {52, 30},
        TextAlign::Left);
  label(r, speed, "Number", "0", 44.0f, {1, 0.5f}, {1, 0.5f}, {-68, 0}, {76, 56}, TextAlign::Right);
  speed.addComponent<UI::SpeedBarController>().playerPositionTracker =
      &r.assets<Positioning::PositionTrackerSO>().get("Player");
  // In portrait the centred bar would run into the joystick: bottom right instead.
  auto& speedPortrait = speed.addComponent<UI::PortraitPlacement>();
  // Anchor and pivot move to the corner together, so the position is a plain inset of 18 from both
  // edges.
  speedPortrait.portraitAnchor = {1, 0};
  speedPortrait.portraitPivot = {1, 0};
  speedPortrait.portraitPosition = {-18, 18};
  quiet(speed);
}

}  // namespace content::hud
