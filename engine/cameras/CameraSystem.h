#pragma once
// Drives the virtual cameras in FramePhase::Cameras (after animation, before render):
// every enabled virtual camera places itself, then every director picks, blends and writes
// its real camera. Also holds the shakes in flight.
#include <vector>

#include <glm/glm.hpp>

#include "engine/cameras/Impulse.h"
#include "engine/core/FrameOrder.h"

namespace engine::cameras {

class CameraDirector;
class VirtualCamera;

class CameraSystem : public RuntimeSystem {
 public:
  static CameraSystem& of(Runtime& runtime);

  void addImpulse(const Impulse& impulse);
  // The sum of every shake felt at `listener` at game time `time`.
  ShakeSample shakeAt(const glm::vec3& listener, double time) const;
  const std::vector<Impulse>& impulses() const { return impulses_; }

  // One evaluation, as the frame runs it (tests may call it directly).
  void evaluate(Runtime& runtime, float deltaSeconds);

  void onPhase(FramePhase phase, Runtime& runtime) override;
  void onSceneUnloaded(Runtime&) override { impulses_.clear(); }

 private:
  std::vector<Impulse> impulses_;
  std::vector<VirtualCamera*> cameras_;
  std::vector<CameraDirector*> directors_;
};

}  // namespace engine::cameras
