#pragma once
// What the race HUD tells a new player: the "WRONG WAY" sign and, in the run's first race
// when no best time is kept yet, how to steer during the count-down.
namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace Positioning {
struct PositionTrackerSO;
}

namespace content {

class CentreLine;
struct CourseLayout;

void buildWrongWaySign(engine::Runtime& runtime, engine::SceneObject& hudCanvas,
                       engine::SceneObject& playerCraft, const CentreLine& course);
// Hold R (a pad's Y) for a second to be put back on the course's centre line just past the
// last checkpoint the player passed (behind the start line before the first), facing along
// the course, under a short fade.
void buildWayBack(engine::Runtime& runtime, engine::SceneObject& hudCanvas,
                  engine::SceneObject& playerCraft, const CourseLayout& layout,
                  const Positioning::PositionTrackerSO& playerRecord);
// Only in the run's first race with no best time kept; the text names the devices there.
void buildSteerHint(engine::Runtime& runtime, engine::SceneObject& hudCanvas);

}  // namespace content
