#pragma once
// Life on the water of a race level: buoys that ride the waves, the cloud layer on the
// horizon, windsurfers, the palms drawn in one call, and the look of the craft's wakes.
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "game/scenery/WakeTrail.h"

namespace engine {
class Runtime;
namespace render {
class Material;
}
}  // namespace engine

namespace content {

struct CourseLayout;

// The wake lines' material, "Skerry/Wake", one for every craft (buildSeaLife drapes it on the
// sea).
std::shared_ptr<engine::render::Material> wakeMaterial();
// The object every wake line is made from: a flat white ribbon that widens and fades along
// its length, from the craft's stern to its oldest point.
Skerry::ObjectTemplate wakeLineTemplate();

// Builds the sea life over a course whose scenery (buildScenery) and course objects
// (obstacles) already stand.
void buildSeaLife(engine::Runtime& runtime, const CourseLayout& layout);

// The pieces of it that a scene without a course (the playground) has too.
// The sea's render feature (the water effects map and the caustics) for as long as the scene
// lives; caustics where the quality level asks for them (High only: the feature checks).
void buildWaterSystem(engine::Runtime& runtime);
// The cloud layer on the horizon, in a ring round `centre` (x, z).
void buildCloudsAround(engine::Runtime& runtime, glm::vec2 centre);
// Windsurfers at these places (x, z and yaw in degrees), bobbing on the waves, sails in the
// rivals' colours.
void buildWindsurfersAt(engine::Runtime& runtime, std::span<const glm::vec3> placesAndYaws);

}  // namespace content
