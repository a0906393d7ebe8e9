#pragma once
// Life on the water of a race level: buoys that ride the waves, the cloud layer on the
// horizon, windsurfers, the palms drawn in one call, and the look of the craft's wakes.
#include <memory>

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

}  // namespace content
