#pragma once
// A convex patch of land seen from above: an island or a stretch of shore. The navigation
// bake blocks it and the course checks keep clear of it.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace content {

class ConvexFootprint {
 public:
  ConvexFootprint() = default;
  // Corners (x, z) of a convex polygon in either winding; they are stored clockwise seen
  // from above (+z toward +x). Returns an empty footprint when the corners are not convex.
  static ConvexFootprint fromCorners(std::vector<glm::vec2> corners, float height);
  // An ellipse with radii along its own x and z, turned by yaw (degrees) about y.
  static ConvexFootprint ellipse(glm::vec2 centre, glm::vec2 radii, float yawDegrees, float height,
                                 int corners = 16);
  static bool isConvex(const std::vector<glm::vec2>& corners);

  bool empty() const { return corners_.size() < 3; }
  const std::vector<glm::vec2>& corners() const { return corners_; }
  float height() const { return height_; }  // [Units: m] top above the sea
  glm::vec2 centroid() const;

  bool contains(glm::vec2 p) const;
  // Level distance from p to the footprint; 0 inside it.
  float distanceTo(glm::vec2 p) const;
  // The outline on the sea (y = 0), in stored order.
  std::vector<glm::vec3> outline() const;

 private:
  std::vector<glm::vec2> corners_;
  float height_ = 0.0f;
};

}  // namespace content
