#pragma once
// Floats a physics body on the sea: every physics step it asks the wave sampler for the water
// at each hull point and pushes each point that is under the surface up, the more the deeper
// (up to hullDepth), damped by the point's vertical speed; the pushes at the corners right the
// boat on the swell. In the water a keel damps sideways sliding. Without a sea the water lies
// flat at height 0.
//
// A boat of mass m with N hull points at rest on calm water sits with its points
// hullDepth / lift under the surface, where the pushes sum to its weight.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

namespace Skerry {

class BoatBuoyancy : public engine::Component {
 public:
  engine::Rigidbody* body = nullptr;  // the body on this object, found at the start if empty
  std::vector<glm::vec3> hullPoints;  // [Units: m, this object's space] low on the hull
  float hullDepth = 0.6f;             // [Units: m] [Limit: > 0] depth of a point's full push
  float lift = 2.0f;          // [Limit: > 0] all points at full depth carry this many weights
  float heaveDamping = 4.0f;  // [Units: 1/s] [Limit: >= 0] on each point's vertical speed
  float keel = 3.0f;          // [Units: 1/s] [Limit: >= 0] sideways slide damped per second

  // Share of the hull under water at the last step, 0..1 (the points' mean depth share).
  float submergedShare() const { return _submerged; }

 protected:
  void onStart() override;
  void onFixedStep() override;
  void onDisable() override;

 private:
  std::vector<glm::vec3> _points;   // hull points in world space, last step
  std::vector<glm::vec3> _surface;  // the water above or below each
  std::vector<glm::vec3> _normals;
  float _submerged = 0.0f;
};

}  // namespace Skerry
