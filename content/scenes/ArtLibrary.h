#pragma once
// The meshes and materials the scenes use, made once and shared.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "content/course/LevelData.h"

namespace engine {
class Runtime;
class SceneObject;
namespace render {
class Material;
class Mesh;
}  // namespace render
}  // namespace engine

namespace content {
class ConvexFootprint;
}

namespace content::visuals {

using MeshPtr = std::shared_ptr<engine::render::Mesh>;

std::shared_ptr<engine::render::Material> litMaterial();
MeshPtr hull(glm::vec4 colour);
MeshPtr ramp();
glm::vec3 rampSize();  // [Units: m] width, height, length of ramp() at scale 1
MeshPtr buoy();
MeshPtr barrel();
MeshPtr canister();
MeshPtr edgeBuoy();
MeshPtr edgeFloat(bool white);  // the edges' floats come in white and blue
MeshPtr cloud();
MeshPtr prop(PropKind kind);
MeshPtr gate(float width);  // the chequered banner over the lap line
MeshPtr sign(bool left);
void placeIsland(engine::Runtime& runtime, engine::SceneObject& parent, const ConvexFootprint& land,
                 uint32_t seed);
void dressRider(engine::Runtime& runtime, engine::SceneObject& rider, glm::vec4 colour);

}  // namespace content::visuals
