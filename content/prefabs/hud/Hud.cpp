#include "content/prefabs/hud/HudKit.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace content {
namespace {

// The HUD's pieces in drawing order, each a canvas child (or a canvas component) of its own:
// a new element is a file with its builder and a line here.
constexpr hud::HudPiece kPieces[] = {
    hud::buildLapDisplay, hud::buildCountDown, hud::buildStopWatch, hud::buildPlacement,
    hud::buildMinimap,    hud::buildLapSplit,
    hud::buildTurnSign,   hud::buildSpeedBar,  hud::buildHitEffect, hud::keepTypeOffRider,
    hud::addEndScreens,   hud::buildStandings, hud::buildJoystick,  hud::buildCurtain,
};

}  // namespace

Hud buildHud(engine::Runtime& r, const LevelData& level,
             const std::vector<Positioning::PositionTrackerSO*>& records, bool timeTrial) {
  Hud hud;
  auto& canvas = r.createObject("HUD");
  canvas.addComponent<engine::ui::Canvas>().referenceResolution = {1280.0f, 720.0f};
  canvas.addComponent<engine::ui::UiRect>().stretchToParent();
  hud.canvas = &canvas;
  hud::HudBuild build{r, canvas, level, records, hud, nullptr, {}, timeTrial};
  for (hud::HudPiece piece : kPieces) piece(build);
  return hud;
}

}  // namespace content
