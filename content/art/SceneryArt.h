#pragma once
// Scenery around the course: rocks, sandy islands with palms, windsurfers and clouds.
// Metres, y up, origin at the waterline centre unless said otherwise. A seed picks one of
// many variants; the same seed gives the same shape on every platform.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "content/art/Palette.h"
#include "engine/render/Color.h"

namespace engine::render {
class Mesh;
}

namespace content::art {

// A grey boulder about 2 m across and 1.3 m above the water.
std::shared_ptr<engine::render::Mesh> rock(uint32_t seed = 1);
// A low island of about `radius` [Units: m] [Limit: >= 4]: a skirt under water, a sand ring,
// a green hill inside and a few rocks on the beach.
std::shared_ptr<engine::render::Mesh> island(float radius, uint32_t seed);
// Where palms stand on island(radius, seed): points on its green surface, in its frame.
std::vector<glm::vec3> islandPalmSpots(float radius, uint32_t seed);
// A palm about 6.5 m tall with a bent trunk, fronds and coconuts; origin at the trunk's foot.
std::shared_ptr<engine::render::Mesh> palmTree(uint32_t seed = 1);
// A board with a mast and a triangular sail in panels of `sailColour` and white.
std::shared_ptr<engine::render::Mesh> windsurfer(const glm::vec4& sailColour = palette::kRacers[1]);
// A white cloud of a few merged puffs, about 12 m wide with a flat base; origin at its centre.
std::shared_ptr<engine::render::Mesh> cloudPuff(uint32_t seed = 1);

}  // namespace content::art
