#pragma once
// What the race HUD's pieces are built with: the HUD under construction, and the small helpers
// every piece uses (a rectangle, a label in the game's type, the HUD's panel). Each piece is
// one function in its own file, listed once in Hud.cpp in drawing order.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/prefabs/EndScreens.h"
#include "content/prefabs/RacePrefabs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {
class Image;
class Sprite;
}  // namespace engine::ui

namespace engine {
class Transform;
}
namespace UI {
class Minimap;
}

namespace content {
class CentreLine;
}

namespace content::hud {

// The HUD as it is being built: the canvas the pieces go under, the race they show, what the
// race level reads of the HUD, and what one piece leaves for a later one.
struct HudBuild {
  engine::Runtime& runtime;
  engine::SceneObject& canvas;
  const LevelData& level;
  const std::vector<Positioning::PositionTrackerSO*>& records;
  Hud& hud;
  engine::ui::UiRect* hitPicture = nullptr;  // the kick sticker, kept off the rider
  EndScreenLayouts endScreens;               // laid out beside the standings
  bool timeTrial = false;                    // raced alone: splits, and no end screens
};
using HudPiece = void (*)(HudBuild&);

engine::ui::UiRect& element(engine::Runtime& r, engine::SceneObject& parent, const char* name,
                            glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// A label in the game's type (white, navy-edged).
engine::ui::Text& label(engine::Runtime& r, engine::SceneObject& parent, const char* name,
                        const std::string& text, float size, glm::vec2 anchor, glm::vec2 pivot,
                        glm::vec2 position, glm::vec2 box,
                        engine::ui::TextAlign align = engine::ui::TextAlign::Centre);
// The HUD's navy rounded panel, sliced.
std::shared_ptr<const engine::ui::Sprite> panelSprite(engine::Runtime& r);
engine::ui::Image& hudPanel(engine::Runtime& r, engine::SceneObject& parent, const char* name,
                            glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// HUD pieces are looked at, never touched: none of them may take the pointer from the
// joystick.
void quiet(engine::SceneObject& piece);

// The pieces, in drawing order (Hud.cpp lists them).
void buildLapDisplay(HudBuild& b);
void buildCountDown(HudBuild& b);
void buildStopWatch(HudBuild& b);
void buildLapSplit(HudBuild& b);
void buildPlacement(HudBuild& b);
void buildMinimap(HudBuild& b);
void buildTurnSign(HudBuild& b);
void buildSpeedBar(HudBuild& b);
void buildHitEffect(HudBuild& b);
void keepTypeOffRider(HudBuild& b);
void addEndScreens(HudBuild& b);
void buildStandings(HudBuild& b);
void buildJoystick(HudBuild& b);
void buildCurtain(HudBuild& b);

// The minimap's course and racers, once the race level has them (hud.minimap).
void drawMinimapCourse(UI::Minimap& minimap, const CentreLine& line,
                       std::vector<engine::Transform*> racers);

}  // namespace content::hud
