/*
 * Simulates particles on the CPU. play() resets the playback clock, and each onPresent() then runs
 * one simulate() step: live particles age and move, expired ones go, bursts and the steady rate
 * add new ones, and size and colour are recomputed. Every new particle passes through emitOne(),
 * which takes its start from shapeSample() and respects the particle cap. Playback calls can also
 * be passed on to the systems of child objects.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"

namespace engine::render {

namespace {
constexpr float kGravity = 9.81f;

float draw(Random& r, const RandomRange& range) {
  return r.range(range.min, range.max);
}

// The quality level's share of `count`, rounded, and at least one of any.
int shareOf(int count, float share) {
  if (count <= 0) return 0;
  // Ten at a share of 0.25 is 2.5, rounded to 3; one at 0.25 rounds to 0 and is raised to 1.
  return std::max(1, int(std::lround(double(count) * double(share))));
}
}  // namespace

// Not in onCreate: settings are filled in after addComponent() returns.
void ParticleSystem::onStart() {
  // play() and stop() set the flag, so a call made before the start wins over playOnAwake.
  if (settings.playOnAwake && !toldWhatToDo_) play(false);
}

void ParticleSystem::onPresent() {
  simulate(time().deltaTime);
}

// A plain function pointer takes no captures, so callers' lambdas work only on the system handed
// to them.
void ParticleSystem::forEachSystem(bool withChildren, void (*fn)(ParticleSystem&)) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  std::vector<ParticleSystem*> all;
  object().getComponentsInChildren(all, true);
  for (ParticleSystem* s : all) fn(*s);
}

void ParticleSystem::play(bool withChildren) {
  forEachSystem(withChildren, [](ParticleSystem& s) {
    s.toldWhatToDo_ = true;
    // Playing a system that already emits neither rewinds its clock nor repeats its opening
    // bursts.
    if (s.emitting_) return;
    s.emitting_ = true;
    s.playbackTime_ = 0.0f;
    s.emitDebt_ = 0.0f;
    s.runBursts(-1.0f, 0.0f);  // bursts at time 0 fire on play
  });
}

void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
  forEachSystem(withChildren, [](ParticleSystem& s) { s.toldWhatToDo_ = true; });
  // Without the clear, particles already born live out their lifetimes, as simulate() keeps ageing
  // them.
  if (behavior == StopBehavior::StopEmittingAndClear)
    forEachSystem(withChildren, [](ParticleSystem& s) {
      s.emitting_ = false;
      s.particles_.clear();
    });
  else
    forEachSystem(withChildren, [](ParticleSystem& s) { s.emitting_ = false; });
}

void ParticleSystem::clear(bool withChildren) {
  forEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

float ParticleSystem::qualityShare() {
  if (!quality_) quality_ = &QualitySettings::of(runtime());
  return quality_->particleShare();
}

// Scaled by quality here; simulate() scales its rate itself and calls emitExactly, so the share is
// not applied twice.
void ParticleSystem::emit(int count) { emitExactly(shareOf(count, qualityShare())); }

void ParticleSystem::emitExactly(int count) {
  for (int i = 0; i < count; ++i) emitOne();
}

glm::vec3 ParticleSystem::worldPosition(const Particle& p) const {
  return settings.simulationSpace == SimulationSpace::World
             ? p.position
             : transform().transformPoint(p.position);
}

void ParticleSystem::shapeSample(glm::vec3& position, glm::vec3& direction) {
  const ShapeSettings& s = settings.shape;
  const Mesh* mesh = s.mesh.get();
  switch (s.type) {
    case EmitShape::Point:
      position = glm::vec3(0.0f);
      direction = random_.onUnitSphere();
      return;
    case EmitShape::Sphere:
      position = random_.insideUnitSphere() * s.radius;
      // A point almost at the centre has no usable outward direction, so a random one stands in.
      direction = glm::length(position) > 1e-6f ? glm::normalize(position) : random_.onUnitSphere();
      return;
    case EmitShape::Box:
      position = glm::vec3(random_.range(-0.5f, 0.5f), random_.range(-0.5f, 0.5f),
                           random_.range(-0.5f, 0.5f)) *
                 s.boxSize;
      direction = glm::vec3(0, 0, 1);
      return;
    case EmitShape::MeshVertices:
      if (mesh && mesh->vertexCount() > 0) {
        const int i = random_.range(0, int(mesh->vertexCount()));
        position = mesh->positions()[size_t(i)];
        direction = mesh->normals().size() == mesh->vertexCount() ? mesh->normals()[size_t(i)]
                                                                  : glm::vec3(0, 1, 0);
        return;
      }
      break;
    case EmitShape::MeshTriangles:
      if (mesh && mesh->triangleCount() > 0) {
        const auto& p = mesh->positions();
        const auto& idx = mesh->indices();
        // Pick a triangle in proportion to its area, then a uniform point inside it.
        float total = 0.0f;
        for (size_t t = 0; t < mesh->triangleCount(); ++t)
          total += glm::length(
              glm::cross(p[idx[3 * t + 1]] - p[idx[3 * t]], p[idx[3 * t + 2]] - p[idx[3 * t]]));
        float pick = random_.range(0.0f, total);
        size_t t = 0;
        // Doubled areas of 1 and 3 with a pick of 2.5 leave 1.5 after the first triangle, so the
        // second is taken. Stopping at the last index keeps t valid if rounding leaves a
        // remainder.
        for (; t + 1 < mesh->triangleCount(); ++t) {
          pick -= glm::length(
              glm::cross(p[idx[3 * t + 1]] - p[idx[3 * t]], p[idx[3 * t + 2]] - p[idx[3 * t]]));
          if (pick <= 0.0f) break;
        }
        const glm::vec3 a = p[idx[3 * t]], b = p[idx[3 * t + 1]], c = p[idx[3 * t + 2]];
        float u = random_.value(), v = random_.value();
        // Folds the far half of the parallelogram back into the triangle: (0.8, 0.6) becomes (0.2,
        // 0.4), which keeps the points uniform.
        if (u + v > 1.0f) {
          u = 1.0f - u;
          v = 1.0f - v;
        }
        position = a + (b - a) * u + (c - a) * v;
        const glm::vec3 n = glm::cross(b - a, c - a);
        direction = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
        return;
      }
      break;
  }
  position = glm::vec3(0.0f);  // a mesh shape without a mesh: a point
  direction = glm::vec3(0, 1, 0);
}

void ParticleSystem::emitOne() {
  // At the cap new particles are dropped; old ones are not replaced.
  if (int(particles_.size()) >= settings.maxParticles) return;
  glm::vec3 position, direction;
  shapeSample(position, direction);
  Particle p;
  p.velocity = direction * draw(random_, settings.startSpeed);
  p.position = position;
  // World-space particles are transformed once, at birth, so later movement of the object leaves
  // them behind; local ones follow it through worldPosition().
  if (settings.simulationSpace == SimulationSpace::World) {
    p.position = transform().transformPoint(position);
    p.velocity = transform().transformDirection(p.velocity);
  }
  // The floor keeps age / lifetime in simulate() from dividing by zero.
  p.lifetime = std::max(draw(random_, settings.startLifetime), 1e-3f);
  p.startSize = draw(random_, settings.startSize);
  p.startColor = settings.startColor.evaluate(random_.value());
  p.size = p.startSize * settings.sizeOverLifetime.evaluate(0.0f);
  p.color = p.startColor * settings.colorOverLifetime.evaluate(0.0f);
  particles_.push_back(p);
}

// Bursts whose time lies in (from, to] of the playback clock.
void ParticleSystem::runBursts(float from, float to) {
  for (const Burst& b : settings.bursts) {
    for (int c = 0; c < std::max(b.cycles, 1); ++c) {
      // Time 0.5 with 3 cycles at interval 0.2 fires at 0.5, 0.7 and 0.9.
      float at = b.time + float(c) * b.interval;
      if (settings.looping) {
        // The same bursts again in every cycle of the loop.
        const float cycleStart =
            std::floor(std::max(to, 0.0f) / settings.duration) * settings.duration;
        // A step may cross the loop point: with duration 5, a step from 4.9 to 5.1 finds a burst
        // at 4.95 from base 0 and one at 0.05 from base 5.
        for (float base : {cycleStart - settings.duration, cycleStart}) {
          const float t = base + at;
          // play() passes from = -1, so t >= 0 is needed: with duration 5, a burst at 4.5 would
          // otherwise match at -0.5 from the cycle before the first.
          if (t > from && t <= to && t >= 0.0f) emit(b.count);
        }
        continue;
      }
      if (at > from && at <= to && at <= settings.duration) emit(b.count);
    }
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Age and move first, so that particles born this step start where they were emitted.
  glm::vec3 gravity(0.0f, -kGravity * settings.gravityModifier, 0.0f);
  // Local velocities are in the object's axes, so world-down gravity must be turned into them.
  if (settings.simulationSpace == SimulationSpace::Local)
    gravity = transform().inverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees room under the cap for this step's births.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_ && dt > 0.0f) {
    const float from = playbackTime_;
    float to = from + dt;
    // Clips the last step so that the rate emits nothing for time past the duration.
    if (!settings.looping && to >= settings.duration) to = settings.duration;
    runBursts(from, to);
    emitDebt_ += settings.rateOverTime * qualityShare() * (to - from);
    // Only whole particles are emitted and the fraction is carried over: a debt of 2.5 emits 2 and
    // keeps 0.5, so low rates still add up over short steps.
    const int n = int(emitDebt_);
    emitDebt_ -= float(n);
    emitExactly(n);
    playbackTime_ = to;
    if (!settings.looping && playbackTime_ >= settings.duration) emitting_ = false;
  }

  for (Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Computed from the start values each time, so the curves' factors do not compound from step
    // to step.
    p.size = p.startSize * settings.sizeOverLifetime.evaluate(t);
    p.color = p.startColor * settings.colorOverLifetime.evaluate(t);
  }
}

}  // namespace engine::render
