#pragma once
// Particles: emitted at a rate and in bursts from a shape, they live for a while, move with a
// start speed and gravity, and change size and colour over their life. Simulation runs in
// the frame's presentation step (onPresent) with game time; a run that presents nothing
// (headless) never simulates, and what it emits stops at maxParticles. The GL backend draws
// them as camera-facing quads. play/stop/clear act on the child systems too unless asked
// otherwise.
//
// The quality level's particle share (QualitySettings) scales every emission: the rate, the
// bursts and emit(). Particles are only drawn; nothing of the game reads them.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"

namespace engine::render {

class Material;
class Mesh;
class QualitySettings;

// A value drawn uniformly between min and max for each particle.
struct RandomRange {
  float min = 1.0f;
  float max = 1.0f;
  RandomRange() = default;
  RandomRange(float v) : min(v), max(v) {}
  RandomRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class SimulationSpace { Local, World };
enum class EmitShape { Point, Sphere, Box, MeshVertices, MeshTriangles };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

struct Burst {
  float time = 0.0f;      // [Units: s] [Limit: >= 0] into the cycle
  int count = 10;         // [Limit: >= 0]
  int cycles = 1;         // [Limit: >= 1] how many times it repeats
  float interval = 0.0f;  // [Units: s] [Limit: >= 0] between repeats
};

struct ShapeSettings {
  EmitShape type = EmitShape::Point;
  float radius = 1.0f;         // [Units: m] [Limit: >= 0] sphere
  glm::vec3 boxSize{1.0f};     // [Units: m] [Limit: >= 0] box, centred on the object
  std::shared_ptr<Mesh> mesh;  // mesh vertices or triangles (object space)
};

struct ParticleSettings {
  float duration = 5.0f;  // [Units: s] [Limit: > 0] one cycle
  bool looping = true;
  bool playOnAwake = true;
  RandomRange startLifetime{1.0f};  // [Units: s] [Limit: > 0]
  RandomRange startSpeed{5.0f};     // [Units: m/s]
  RandomRange startSize{1.0f};      // [Units: m] [Limit: >= 0]
  Gradient startColor;              // a random point of the gradient per particle
  float gravityModifier = 0.0f;     // times 9.81 m/s^2 down
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;     // [Limit: >= 0] emission stops at the cap
  float rateOverTime = 10.0f;  // [Units: 1/s] [Limit: >= 0]
  std::vector<Burst> bursts;
  ShapeSettings shape;
  Curve sizeOverLifetime;      // multiplier, over the normalised age 0..1
  Gradient colorOverLifetime;  // multiplier
};

struct Particle {
  glm::vec3 position;  // in simulation space (world, or the emitter's local space)
  glm::vec3 velocity;  // [Units: m/s] same space
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  glm::vec4 startColor{1.0f};
  float size = 1.0f;  // current, after sizeOverLifetime
  glm::vec4 color{1.0f};
};

class ParticleSystem : public Component {
 public:
  ParticleSettings settings;
  std::shared_ptr<Material> material;  // nullptr: the built-in "Particles" material

  void play(bool withChildren = true);
  void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void clear(bool withChildren = true);
  // Emits the quality level's share of `count` particles now (at least one of any), playing
  // or not.
  void emit(int count);

  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  float playbackTime() const { return playbackTime_; }
  glm::vec3 worldPosition(const Particle& p) const;

  // Advances by dt seconds (onPresent does this with the frame time).
  void simulate(float dt);
  void setRandomSeed(uint32_t seed) { random_.seed(seed); }

 protected:
  void onStart() override;
  void onPresent() override;

 private:
  void forEachSystem(bool withChildren, void (*fn)(ParticleSystem&));
  void emitExactly(int count);
  void emitOne();
  void shapeSample(glm::vec3& position, glm::vec3& direction);
  void runBursts(float from, float to);

  std::vector<Particle> particles_;
  Random random_{0x5eed};
  float playbackTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  // The runtime's quality level decides the share emitted; looked up once.
  float qualityShare();
  const QualitySettings* quality_ = nullptr;
  bool emitting_ = false;
  bool toldWhatToDo_ = false;  // play or stop was called before onStart: no auto-play
};

}  // namespace engine::render
