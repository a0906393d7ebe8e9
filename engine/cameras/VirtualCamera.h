#pragma once
// A camera the director can show: it follows a target at an offset in the target's frame
// (damped), aims at a look-at target, and has its own field of view. It places its own
// object; the director copies (or blends) that onto the real camera. Of the enabled
// virtual cameras the highest priority is live; on equal priorities the one raised or
// enabled last wins.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/cameras/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::cameras {

class VirtualCamera : public Component {
 public:
  ObjectHandle follow;                        // empty: the camera stays where its object is
  glm::vec3 followOffset{0.0f, 3.0f, -8.0f};  // [Units: m, in the follow target's frame]
  // Time to close 99 % of a gap, per axis of the target's frame; 0 sticks to the target.
  glm::vec3 followDamping{0.5f};  // [Units: s] [Limit: >= 0]
  ObjectHandle lookAt;            // empty: the camera keeps its object's rotation
  glm::vec3 lookAtOffset{0.0f};   // [Units: m, world] aim point relative to the target
  float lookAtDamping = 0.0f;     // [Units: s] [Limit: >= 0] 0 aims exactly
  float fieldOfView = 60.0f;      // [Units: degrees, vertical] [Limit: 1..179]

  int priority() const { return priority_; }
  // A higher value also counts as a raise (it wins ties with cameras raised before).
  void setPriority(int priority);
  // Wins ties with every camera of the same priority from now on.
  void raise();
  uint64_t raisedAt() const { return raisedAt_; }

  // The pose this camera shows now.
  CameraPose pose() const;
  // Moves the object after its targets; the camera system calls this once per frame in
  // FramePhase::Cameras. The first call after enabling snaps onto the targets.
  void evaluate(float deltaSeconds);
  // The next evaluate() snaps instead of damping (after a teleport of the target).
  void snapNext() { primed_ = false; }

 protected:
  void onEnable() override;

 private:
  int priority_ = 10;
  uint64_t raisedAt_ = 0;
  bool primed_ = false;
};

}  // namespace engine::cameras
