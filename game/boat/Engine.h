#pragma once
// The outboard engine of a physically driven boat. Every physics step it measures whether its
// propeller point is in the water (through the wave sampler) and sets the engine sound's
// pitch from the boat's speed; Accelerate, Turn and TurnNonPhysics are for a controller to
// call. Out of the water (the propeller more than 0.1 m above the waves) it gives no thrust
// and no steering torque, though turning still drags and pushes the boat sideways.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
namespace audio {
class AudioSource;
}
}  // namespace engine

namespace Skerry {

class Engine : public engine::Component {
 public:
  // Scene values.
  engine::Rigidbody* RB = nullptr;                    // the boat's body
  engine::audio::AudioSource* engineSound = nullptr;  // looping; pitch follows the speed
  engine::audio::AudioSource* waterSound = nullptr;   // looping
  float steeringTorque = 5.0f;     // [Units: rad/s^2 per unit of turn] [Limit: >= 0]
  float horsePower = 18.0f;        // [Units: m/s^2] forward acceleration at full throttle
  glm::vec3 enginePosition{0.0f};  // [Units: m] the propeller point, in this object's space

  float VelocityMag = 0.0f;  // [Units: m^2/s^2] the body's squared speed, every physics step

  static constexpr float kInWater = -0.1f;          // [Units: m] _yHeight above this: in water
  static constexpr float kPitchPerSpeed2 = 0.001f;  // pitch per m^2/s^2 of squared speed
  static constexpr float kMinPitch = 0.3f;
  static constexpr float kBowLift = 0.5f;        // [Units: rad/s^2 per unit of throttle]
  static constexpr float kTurnDrag = 15.0f;      // [Units: m/s^2 per unit of turn]
  static constexpr float kTurnSidePush = 2.0f;   // [Units: m/s^2 per unit of turn]
  static constexpr float kModelYaw = 5.0f;       // [Units: degrees per unit of turn]
  static constexpr float kModelYawTime = 0.8f;   // [Units: s] smoothing of the model's yaw
  static constexpr float kModelYawRate = 10.0f;  // [Units: degrees/s] at most

  // Throttle in 0..1 (clamped): thrust along the boat's level heading and a bow lift.
  void Accelerate(float modifier);
  // Turn in -1..1 (+ to the right; clamped in the water): yaw and lean torque in the water,
  // a slow-down and a sideways push always, and the engine model swings the other way.
  void Turn(float modifier);
  // Turns the body's object about its own up axis by steeringTorque * inputX degrees per
  // second of frame time, without physics.
  void TurnNonPhysics(float inputX);

  bool inWater() const { return _yHeight > kInWater; }
  float yHeight() const { return _yHeight; }  // [Units: m] wave height above the propeller
  float currentAngle() const { return _currentAngle; }  // [Units: degrees] the model's yaw

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFixedStep() override;
  void onDisable() override;

 private:
  glm::vec3 levelForward() const;
  glm::vec3 levelRight() const;

  std::vector<glm::vec3> _point;  // the propeller point in world space, while sampling
  std::array<glm::vec3, 1> _heights{};
  std::array<glm::vec3, 1> _normals{};
  int _guid = 0;
  float _yHeight = 0.0f;
  float _turnVel = 0.0f;
  float _currentAngle = 0.0f;
};

}  // namespace Skerry
