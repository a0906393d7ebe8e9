#pragma once
// The jet ski: a 3 m hull with a pointed bow, a raised hood with the handlebar, a standing
// deck with a dark mat, a seat at the stern in a darker tone of the body, white trim and a
// dark jet intake. Metres, y up, +z forward, origin at the waterline centre.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {
class Mesh;
}

namespace content::art {

// [Units: m] overall size of the hull.
inline constexpr float kJetSkiLength = 3.0f;
inline constexpr float kJetSkiWidth = 1.2f;
// [Units: m] where the rider's feet stand: on top of the deck mat, a little behind the
// middle. The rider rig's root goes here.
inline constexpr glm::vec3 kRiderStand{0.0f, 0.44f, -0.42f};
// [Units: m] the grip centres relative to the rider's feet (the rider rig reaches there).
inline constexpr glm::vec3 kGripFromFeet{0.26f, 1.05f, 0.50f};

// [Units: m] Where the hull meets calm water (the model's y = 0): the bow's tip on the keel
// line, then both sides of each cross-section from the stern forward. The bob keeps these
// points out of the drawn water (no deeper than its draught).
std::vector<glm::vec3> jetSkiWaterline();

// The hull, hood and side panels in `bodyColour`; trim white; seat a darker tone of it.
std::shared_ptr<engine::render::Mesh> jetSkiHull(const glm::vec4& bodyColour);

}  // namespace content::art
