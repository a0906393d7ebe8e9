#pragma once
// Sits on the object of the real camera and films through the virtual cameras: shows the
// live one (highest priority; on ties the most recently raised), blends from the previous
// one with an ease in-out over the blend time (1 s unless the blend table says otherwise),
// adds the shake of an ImpulseListener on the same object, and writes the result to this
// object's transform and its engine::Camera field of view.
#include <string>
#include <vector>

#include "engine/cameras/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::cameras {

class VirtualCamera;

// A blend time for one pair of cameras, by object name; "*" stands for any camera.
struct CameraBlendOverride {
  std::string from;
  std::string to;
  float seconds = 1.0f;  // [Units: s] [Limit: >= 0; 0 cuts]
};

class CameraDirector : public Component {
 public:
  float defaultBlend = 1.0f;  // [Units: s] [Limit: >= 0; 0 cuts]
  // First match wins: the exact pair, then (any, to), then (from, any), then the default.
  std::vector<CameraBlendOverride> blends;

  float blendSeconds(const VirtualCamera* from, const VirtualCamera* to) const;
  static float easeInOut(float t);  // 0 -> 0, 1 -> 1, flat at both ends

  VirtualCamera* liveCamera() const { return live_.get(); }
  bool blending() const { return duration_ > 0.0f; }
  float blendProgress() const;  // share of the blend time passed, 1 when not blending
  float blendWeight() const { return easeInOut(blendProgress()); }
  float blendDuration() const { return duration_; }
  // The pose written last, shake included.
  const CameraPose& output() const { return output_; }
  // The pose before the shake.
  const CameraPose& unshakenOutput() const { return unshaken_; }

  // Picks, blends and writes; the camera system calls this in FramePhase::Cameras.
  void evaluate(float deltaSeconds);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  VirtualCamera* choose() const;
  void startBlend(VirtualCamera* previous, VirtualCamera* next);
  void write();

  mutable std::vector<VirtualCamera*> candidates_;  // scratch, reused every frame
  Handle<VirtualCamera> live_;
  Handle<VirtualCamera> from_;  // empty while blending from a frozen pose
  CameraPose fromPose_;
  CameraPose unshaken_;
  CameraPose output_;
  float elapsed_ = 0.0f;
  float duration_ = 0.0f;
  bool hasOutput_ = false;
};

}  // namespace engine::cameras
