#pragma once
// What the race HUD tells a new player: the "WRONG WAY" sign and, in the run's first race
// when no best time is kept yet, how to steer during the count-down.
namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace content {

class CentreLine;

void buildWrongWaySign(engine::Runtime& runtime, engine::SceneObject& hudCanvas,
                       engine::SceneObject& playerCraft, const CentreLine& course);
// Only in the run's first race with no best time kept; the text names the devices there.
void buildSteerHint(engine::Runtime& runtime, engine::SceneObject& hudCanvas);

}  // namespace content
