#pragma once
// The rider's body as one mesh per joint of the rider rig (content/rider/RiderRig.h): each
// mesh sits in its joint's frame at rest (limbs hang along -y from the joint to the next),
// so that posing the joints poses the body. Helmet and vest in the racer's colour.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace engine::render {
class Material;
class Mesh;
}  // namespace engine::render

namespace content::art {

struct RiderPartMesh {
  std::string_view joint;  // a joint name of the rider rig
  std::shared_ptr<engine::render::Mesh> mesh;
};

// Every joint of the rig gets one part: head with helmet, neck, vest over chest and spine,
// shorts at the hips, arms, gloved hands, legs and shoes.
std::vector<RiderPartMesh> riderBodyParts(const glm::vec4& vestColour);

// Adds a MeshRenderer with `material` to each joint found by name under `riderRoot`; returns
// how many parts found their joint.
int attachRiderMeshes(engine::Runtime& runtime, engine::SceneObject& riderRoot,
                      const glm::vec4& vestColour,
                      std::shared_ptr<engine::render::Material> material);

}  // namespace content::art
