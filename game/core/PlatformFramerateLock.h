#pragma once
// Lowers the frame rate and the physics rate of the scene it sits in, for weaker devices.
#include "engine/core/Component.h"

class PlatformFramerateLock : public engine::Component {
 public:
  bool allowUmlimitedFPS = false;      // true: the frame rate is left alone
  int highEndFPS = 60;                 // [Units: 1/s] [Limit: > 0] kept for strong devices
  float highEndFixedTimeStep = 0.02f;  // [Units: s] [Limit: > 0] kept for strong devices
  int lowEndFPS = 30;                  // [Units: 1/s] [Limit: > 0] applied
  float lowEndFixedTimeStep = 0.033f;  // [Units: s] [Limit: > 0] applied

 protected:
  void onStart() override;
};
