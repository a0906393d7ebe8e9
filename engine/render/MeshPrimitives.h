#pragma once
// Small meshes made in code: a unit box and a unit quad, flat shaded, front faces wound
// clockwise as seen from outside (the left-handed convention of the renderer).
#include <memory>

namespace engine::render {

class Mesh;

namespace primitives {

// 1 m cube centred on the origin.
std::shared_ptr<Mesh> box();
// 1 m square in the xz plane facing +y, centred on the origin.
std::shared_ptr<Mesh> quad();

}  // namespace primitives
}  // namespace engine::render
