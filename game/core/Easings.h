#pragma once
// Easing curves in the usual (time, begin, change, duration) argument order, and the eased
// ramp that every gradual change of the game runs through.
#include <glm/gtc/quaternion.hpp>

class Easings {
 public:
  static float QuadEaseIn(float t, float b, float c, float d);
  static float QuadEaseOut(float t, float b, float c, float d);
  static float QuadEaseInOut(float t, float b, float c, float d);
  static float ExpoEaseOut(float t, float b, float c, float d);
};

// The ramp clock of a timed routine that moves a value from a to b over `duration` seconds:
//
//   for (EasedRamp ramp(D); ramp.step(time().deltaTime);) {
//     apply(ramp.lerp(a, b));
//     co_await engine::nextFrame();
//   }
//
// step() ends the ramp once its clock reaches D; otherwise it takes the eased fraction of
// the clock as it stands and then adds the frame time. The first frame applies a, and the
// loop ends without snapping to b.
class EasedRamp {
 public:
  explicit EasedRamp(float duration) : duration_(duration) {}

  bool step(float frameSeconds);
  float fraction() const { return fraction_; }  // QuadEaseOut of the clock, within 0..1
  float lerp(float a, float b) const { return a + (b - a) * fraction_; }
  glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b) const { return a + (b - a) * fraction_; }
  // Component-wise interpolation of two unit quaternions, then normalised.
  glm::quat lerp(const glm::quat& a, const glm::quat& b) const;
  float clock() const { return static_cast<float>(clock_); }

 private:
  float duration_;
  double clock_ = 0.0;  // summed in double so 90 frames of 1/60 s make 1.5 s, not a hair less
  float fraction_ = 0.0f;
};
