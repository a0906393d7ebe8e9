#include "content/prefabs/hud/HudKit.h"

#include "content/art/Palette.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UiRect.h"
#include "game/race/PositioningMaster.h"

namespace content::hud {

// The success and fail screens, under the standings: the standings then read over the fail
// screen's veil, and each screen lays its card out beside them.
void addEndScreens(HudBuild& b) {
  if (b.timeTrial) return;
  b.endScreens = content::buildEndScreens(b.runtime, b.canvas, b.level);
}

// The standings panel (five rows), off screen to the right until it slides in.
void buildStandings(HudBuild& b) {
  using engine::ui::TextAlign;
  auto& r = b.runtime;
  auto& standings =
      element(r, b.canvas, "Standings", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 720}).object();
  standings.getComponent<engine::ui::UiRect>()->stretchToParent();
  standings.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  auto& dim = element(r, standings, "Dim", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4000, 4000})
                  .object()
                  .addComponent<engine::ui::Image>();
  dim.colour = {0.04f, 0.11f, 0.23f, 0.35f};  // the palette's navy, a shade off
  auto& panel =
      element(r, standings, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {1100, 0}, {600, 420}).object();
  auto& panelBack = panel.addComponent<engine::ui::Image>();
  // Nearly opaque: it stands over the race once the end screens have taken the dimming away,
  // and the name plates behind it must not show through the rows.
  panelBack.sprite = engine::ui::SpriteCache::of(r).get("Hud/StandingsPanel", [] {
    return engine::ui::SpritePainter::roundedPanel(
        64, 64, 16.0f, palette::rounded(palette::kNavy, 0.92f), engine::ui::SpritePainter::kWhite);
  });
  panelBack.type = engine::ui::ImageType::Sliced;
  auto& rows = element(r, panel, "Rows", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {560, 340}).object();
  label(r, panel, "Title", "STANDINGS", 40.0f, {0.5f, 1}, {0.5f, 1}, {0, -14}, {560, 50});
  static const char* places[] = {"1st", "2nd", "3rd", "4th", "5th"};
  for (int k = 0; k < 5; ++k) {
    auto& row =
        element(r, rows, "Row", {0.5f, 1}, {0.5f, 1}, {0, -8.0f - 66.0f * k}, {540, 58}).object();
    auto& band = element(r, row, "Band", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 58})
                     .object()
                     .addComponent<engine::ui::Image>();
    band.sprite = panelSprite(r);
    band.type = engine::ui::ImageType::Sliced;
    band.colour = k < 3 ? palette::rounded(palette::kAccent, 0.9f)
                        : palette::withAlpha(palette::kWhite, 0.5f);
    label(r, row, "Place", places[k], 34.0f, {0, 0.5f}, {0, 0.5f}, {18, 0}, {90, 50},
          TextAlign::Left);
    label(r, row, "Name", "", 32.0f, {0, 0.5f}, {0, 0.5f}, {104, 0}, {230, 50}, TextAlign::Left);
    // The race time ("--" still on the course) and the gap to the winner, filled at the end.
    label(r, row, "Time", "", 28.0f, {1, 0.5f}, {1, 0.5f}, {-100, 0}, {120, 50}, TextAlign::Right);
    label(r, row, "Gap", "", 22.0f, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {88, 50}, TextAlign::Right);
  }
  standings.addComponent<Positioning::PositioningMaster>().racePositionTrackers = b.records;
  // Raced alone, the trial's own panel gives the time: five rows of one racer would only show
  // through it.
  if (b.timeTrial) panel.setActive(false);
  quiet(standings);  // drawn over the end screens: their buttons take the pointer
  b.endScreens.besideStandings(panel.getComponent<engine::ui::UiRect>(), &dim);
}

}  // namespace content::hud
