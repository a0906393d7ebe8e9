#pragma once
// What the course and the racers look like: sea, islands, props and meshes for the course's
// objects. Kept apart from the builders so that the layouts stay readable.
#include <memory>

#include <glm/glm.hpp>

#include "content/course/LevelData.h"

namespace engine {
class Runtime;
class SceneObject;
namespace render {
class Material;
}
}  // namespace engine

namespace content {

struct CourseLayout;
struct RampPlacement;

// The sea of the level: its waves and look as the file sets them (the sea's defaults where it
// is silent), its floor shallow along the course's land.
void buildSea(engine::Runtime& runtime, const CourseLayout& layout, const SeaData& sea);
void buildScenery(engine::Runtime& runtime, const CourseLayout& layout);
void addRampVisual(engine::Runtime& runtime, engine::SceneObject& ramp, const RampPlacement& place);
void addObstacleVisual(engine::Runtime& runtime, engine::SceneObject& obstacle, ObstacleKind kind);
void addCanisterVisual(engine::Runtime& runtime, engine::SceneObject& canister);
// The jet-ski hull under `model` and the rider's body on the rig under `rider`.
void addCraftVisual(engine::Runtime& runtime, engine::SceneObject& model,
                    engine::SceneObject& rider, glm::vec4 colour);
// The guide line's material: white dashes that light up green while ridden ("_isOn").
std::shared_ptr<engine::render::Material> guideLineMaterial();

}  // namespace content
