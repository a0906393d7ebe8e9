#pragma once
// The craft's look on the waves: its model rides the drawn sea, pitching and rolling with it,
// so that no hull sinks into the water. The bob lives only while a frame is drawn: it is put
// on the model's local placement just before the first camera renders and taken off again
// (bit for bit) when the main camera's frame is done, so the game's own code (the lean, the
// jumps, every position and trigger) never sees it. Headless runs draw nothing and never bob.
// A splash flies from the bow when it meets a steep crest.
//
// The tilt follows the sampled waves' slope under the hull, eased as a hull's inertia would.
// The height is worked out as the bob goes on, from the sea as that frame draws it (the waves
// its shader sums at the quality level, faded around the main camera, at the frame's time):
// the model, with the tilt and the game's own lean and pitch, is lifted until no point of its
// waterline is deeper than `draft` under the water, and no higher. So a lean or a nose-up
// never dips a side or the stern, and neither the sampler's frame of lag nor the waves the
// picture leaves out at a low quality level can sink it.
//
// Sits on the model, whose parent is the craft; the craft stays level on the water's rest
// plane. The bob fades out as the model rises for a jump (never leaving it under the water).
#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "game/scenery/CameraHooks.h"

namespace engine::render {
class ParticleSystem;
}

namespace Skerry {

class ModelBob : public engine::Component {
 public:
  float draft = 0.06f;          // [Units: m] [Limit: >= 0] how deep the waterline sits under water
  // [Units: m, model space] The hull's waterline (where it meets calm water): the points kept
  // out of the drawn water. Empty: the bow, the stern and both sides, halfLength and halfWidth
  // from the centre.
  std::vector<glm::vec3> waterline;
  float halfLength = 1.3f;      // [Units: m] [Limit: > 0] bow and stern samples from the centre
  float halfWidth = 0.55f;      // [Units: m] [Limit: > 0] side samples from the centre
  float response = 14.0f;       // [Units: 1/s] [Limit: > 0] how fast the tilt follows the waves
  float maxTiltDegrees = 18.0f;  // [Units: deg] [Limit: 0..90]
  float fadeHeight = 1.0f;      // [Units: m] [Limit: > 0] model rise at which the bob is gone
  // A splash when the bow climbs faster than this [Units: m/s] [Limit: >= 0] ...
  float splashClimb = 1.6f;
  float splashInterval = 0.6f;  // [Units: s] [Limit: >= 0] ... at most once per this
  int splashCount = 24;         // [Limit: >= 0] particles per splash
  engine::render::ParticleSystem* bowSplash = nullptr;  // may be null

  // The sampled water under the hull, less the draught, over the craft's plane [Units: m];
  // the tilt the next drawn frame puts on (craft space), before the jump fade.
  float height() const { return _height; }
  const glm::quat& tilt() const { return _tilt; }
  bool applied() const { return _applied; }

  // The renderer's hooks, public for tests: before a camera renders / after the main one.
  // Apply does nothing without a sea.
  void Apply();
  void Restore();

 protected:
  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onFixedStep() override;
  void onUpdate() override;
  void onPresent() override;

 private:
  void Hook();
  // [Units: m] How far up the model at its game placement, turned by `rotation` (model local),
  // must go for its deepest waterline point to sit `draft` under the drawn water.
  float LiftOntoDrawnSea(const glm::quat& rotation) const;
  enum Sample { kCentre, kBow, kStern, kLeft, kRight, kSamples };

  std::array<glm::vec3, kSamples> _points{};
  std::array<glm::vec3, kSamples> _surface{};
  std::array<glm::vec3, kSamples> _normals{};
  glm::vec3 _lastCraftPosition{0.0f};
  bool _hasLast = false;
  bool _settled = false;  // the bob has had a first answer
  float _height = 0.0f;
  glm::quat _tilt{1.0f, 0.0f, 0.0f, 0.0f};
  float _lastBow = 0.0f;
  double _nextSplash = 0.0;
  int32_t _guid = 0;

  bool _applied = false;
  glm::vec3 _savedPosition{0.0f};
  glm::quat _savedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  CameraHooks _hooks;
};

}  // namespace Skerry
