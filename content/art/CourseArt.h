#pragma once
// Props of the race course: buoys, barrels, ramps, nitro canisters, the start gate, turn
// signs and splash crowns. Metres, y up, +z forward (the way racers go through a gate or up
// a ramp), origin at the waterline centre unless said otherwise.
#include <memory>

#include <glm/glm.hpp>

#include "content/art/Palette.h"

namespace engine::render {
class Mesh;
}

namespace content::art {

// The canister's glowing band: brighter than 1 so the lit shader keeps it saturated cyan even
// in shade (a material emission of the same hue can pulse it further).
inline constexpr glm::vec4 kNitroGlow{0.0f, palette::rounded(palette::kNitro).y * 1.6f, 1.6f, 1.0f};

// [Units: m] ramp size: length along z, width along x, height of the top edge.
inline constexpr float kRampLength = 8.0f;
inline constexpr float kRampWidth = 6.0f;
inline constexpr float kRampHeight = 2.5f;

// A floating obstacle buoy in #ef476f with a white band, about 1.3 m tall.
std::shared_ptr<engine::render::Mesh> buoy();
// A small course-edge marker, about 0.5 m.
std::shared_ptr<engine::render::Mesh> edgeBuoy(const glm::vec4& colour = palette::kEdgeFloat);
// One float of the line marking a course edge: a round float standing high in the water,
// so the line reads from far off over the waves.
std::shared_ptr<engine::render::Mesh> edgeFloat(const glm::vec4& colour);
// An upright floating barrel in #ef476f with darker hoops and a white hazard band.
std::shared_ptr<engine::render::Mesh> barrel();
// The jump ramp: its low lip at z = -length/2 near the water, rising to kRampHeight at
// +length/2; yellow with darker stripes across the slope and white side rails.
std::shared_ptr<engine::render::Mesh> rampMesh();
// The nitro pickup, about 1.2 m tall, origin at its centre (it spins and bobs): a dark
// cylinder with silver caps and a glowing cyan band.
std::shared_ptr<engine::render::Mesh> nitroCanister();
// Two floating posts `width` apart (x) with a chequered banner across, seen from both ways.
std::shared_ptr<engine::render::Mesh> startGate(float width = 20.0f);
// A floating post with a yellow board and a dark arrow pointing left or right for a racer
// coming along +z.
std::shared_ptr<engine::render::Mesh> turnSignPost(bool pointsLeft);
// A white crown of spray, 1 m in radius and 1 m tall at the tips; scale it with the splash.
std::shared_ptr<engine::render::Mesh> splashRing();

}  // namespace content::art
