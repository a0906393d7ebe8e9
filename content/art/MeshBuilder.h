#pragma once
// Collects coloured triangles from simple solids and turns them into one flat-shaded mesh,
// so that a whole prop (hull, trim, seat, handlebar) draws with one material through its
// vertex colours. Front faces follow the renderer: for a triangle (a, b, c) the normal
// cross(b - a, c - a) points out of the solid. Every solid takes a placement matrix that
// moves it into the prop's frame (a mirroring placement keeps the faces outward).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {
class Mesh;
}

namespace content::art {

// A placement from a position, Euler angles in degrees (engine::math::fromEuler order) and a
// scale.
glm::mat4 place(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                const glm::vec3& scale = glm::vec3(1.0f));

// The colour scaled toward black (amount 0: unchanged, 1: black); alpha kept.
glm::vec4 shade(const glm::vec4& colour, float amount);
// The colour moved toward `other` by t; alpha from the first.
glm::vec4 blend(const glm::vec4& colour, const glm::vec4& other, float t);

// One point of a lathe profile: radius from the y axis and height, and the colour of the
// band from this point to the next one.
struct ProfilePoint {
  float radius;  // [Units: m] [Limit: >= 0]
  float y;       // [Units: m]
  glm::vec4 colour;
};

class MeshBuilder {
 public:
  size_t triangleCount() const { return corners_.size() / 3; }
  bool empty() const { return corners_.empty(); }

  // A single triangle or a planar quad (a, b, c, d in order around the front face).
  void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                const glm::vec4& colour);
  void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
            const glm::vec4& colour);
  // Both sides of a thin sheet (sails, leaves, banners seen from both ways).
  void doubleTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                      const glm::vec4& front, const glm::vec4& back);
  void doubleQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                  const glm::vec4& front, const glm::vec4& back);

  // A box of the given size centred on the placement's origin.
  void box(const glm::mat4& at, const glm::vec3& size, const glm::vec4& colour);
  // A cylinder along +y from y = 0 to `height`, capped at both ends.
  void cylinder(const glm::mat4& at, float radius, float height, int segments,
                const glm::vec4& colour);
  // A cylinder whose radius goes from `bottomRadius` to `topRadius` (0 makes a cone).
  void frustum(const glm::mat4& at, float bottomRadius, float topRadius, float height, int segments,
               const glm::vec4& colour);
  void cone(const glm::mat4& at, float radius, float height, int segments, const glm::vec4& colour);
  // A capped tapered cylinder from point a to point b in the placement's frame.
  void tube(const glm::mat4& at, const glm::vec3& a, const glm::vec3& b, float radiusA,
            float radiusB, int segments, const glm::vec4& colour);
  // A limb: a tube with short pointed ends, so bent joints show no gap.
  void capsule(const glm::mat4& at, const glm::vec3& a, const glm::vec3& b, float radiusA,
               float radiusB, int segments, const glm::vec4& colour);
  // A subdivided icosahedron (0: 20 faces, 1: 80, 2: 320) of the given radius.
  void sphere(const glm::mat4& at, float radius, int subdivisions, const glm::vec4& colour);
  // A right-angled wedge: base size.x wide (x) and size.z long (z) on y = 0, centred on the
  // origin, rising from nothing at -z to size.y at +z (a ramp ridden toward +z).
  void wedge(const glm::mat4& at, const glm::vec3& size, const glm::vec4& colour);
  // A simple polygon in the xy plane (either winding, concave allowed) extruded along z
  // from -depth/2 to +depth/2; `sideColour` for the rim.
  void extrude(const glm::mat4& at, const std::vector<glm::vec2>& outline, float depth,
               const glm::vec4& capColour, const glm::vec4& sideColour);
  // A solid of revolution about +y from a bottom-to-top profile; ends with a radius above
  // zero are capped flat. Each band takes the colour of its lower point.
  void lathe(const glm::mat4& at, const std::vector<ProfilePoint>& profile, int segments);
  // Joins closed cross-sections of equal size in order; `bandColours[j]` colours the strip
  // from corner j to corner j + 1 along the whole length, the caps take `capColour`. Seen
  // from the first section toward the last, each ring runs clockwise.
  void loft(const glm::mat4& at, const std::vector<std::vector<glm::vec3>>& rings,
            const std::vector<glm::vec4>& bandColours, const glm::vec4& capColour);

  // Another builder's triangles moved by `at`, in their own colours.
  void append(const MeshBuilder& other, const glm::mat4& at = glm::mat4(1.0f));
  // Same, every vertex painted `colour`.
  void append(const MeshBuilder& other, const glm::mat4& at, const glm::vec4& colour);

  // Moves every corner (rocks, coasts, squashed puffs); the same point moves the same way
  // wherever it is used, so shared edges stay closed.
  void deform(const std::function<glm::vec3(const glm::vec3&)>& move);
  // Repaints each triangle from its centre and present colour.
  void recolour(
      const std::function<glm::vec4(const glm::vec3& centre, const glm::vec4& colour)>& paint);

  // The flat-shaded mesh (one vertex per corner, face normals, vertex colours); triangles
  // with no area are left out.
  std::shared_ptr<engine::render::Mesh> build() const;

 private:
  // Adds a triangle from placement-local points, keeping it front-facing under a mirror.
  void placed(const glm::mat4& at, bool mirrored, const glm::vec3& a, const glm::vec3& b,
              const glm::vec3& c, const glm::vec4& colour);

  // Three corners per triangle: the mesh is flat shaded, so nothing is shared.
  std::vector<glm::vec3> corners_;
  std::vector<glm::vec4> colours_;
};

}  // namespace content::art
