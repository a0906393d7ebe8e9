#include "game/scenery/ModelBob.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/Water.h"
#include "game/water/WaveModel.h"

namespace Skerry {

namespace {

constexpr float kTeleport = 5.0f;  // [Units: m] a move longer than this in a frame is a jump cut

}  // namespace

void ModelBob::onStart() {
  _guid = object().instanceId();
}

void ModelBob::onEnable() {
  Hook();
}

void ModelBob::Hook() {
  _hooks.attach(
      runtime(),
      [this](engine::Camera& camera) {
        if (_hooks.renderer()->hasGpu() && !camera.isPreview) Apply();
      },
      [this] { Restore(); });
}

void ModelBob::onDisable() {
  Restore();
  _hooks.detach();
  _hasLast = false;
}

// Should a frame have been drawn without the main camera's overlays, the bob still comes off
// before any of the game's code of the next frame runs: the model is built before its craft's
// components, so these hooks run before theirs.
void ModelBob::onFixedStep() {
  Restore();
}

void ModelBob::onUpdate() {
  Restore();
}

void ModelBob::onPresent() {
  Hook();
  const engine::SceneObject* craftObject = object().parent();
  if (!craftObject) return;
  const engine::Transform& craft = craftObject->transform();
  const glm::vec3 position = craft.position();
  // The sampler answers next frame for the points given now: ask where the craft will be then.
  glm::vec3 lead = _hasLast ? position - _lastCraftPosition : glm::vec3(0.0f);
  if (glm::length(lead) > kTeleport) lead = glm::vec3(0.0f);
  _lastCraftPosition = position;
  _hasLast = true;
  const glm::vec3 offsets[kSamples] = {{0.0f, 0.0f, 0.0f},
                                       {0.0f, 0.0f, halfLength},
                                       {0.0f, 0.0f, -halfLength},
                                       {-halfWidth, 0.0f, 0.0f},
                                       {halfWidth, 0.0f, 0.0f}};
  for (int i = 0; i < kSamples; ++i) {
    _points[i] = craft.transformPoint(offsets[i]) + lead;
    _points[i].y = 0.0f;
  }
  using WaterSystem::GerstnerWavesJobs;
  GerstnerWavesJobs::UpdateSamplePoints(_points, _guid, GerstnerWavesJobs::Surface::Drawn);
  if (!GerstnerWavesJobs::GetData(_guid, _surface, _normals)) return;

  // The hull's plane through the samples, in the craft's own axes (x right, z forward).
  const float bow = _surface[kBow].y, stern = _surface[kStern].y;
  const float left = _surface[kLeft].y, right = _surface[kRight].y;
  const float pitchSlope = (bow - stern) / (2.0f * halfLength);
  const float rollSlope = (right - left) / (2.0f * halfWidth);
  const glm::vec3 normal = glm::normalize(glm::vec3(-rollSlope, 1.0f, -pitchSlope));
  glm::quat tilt = glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), normal);
  const float angle = glm::angle(tilt);
  const float maxAngle = glm::radians(maxTiltDegrees);
  if (angle > maxAngle) tilt = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), tilt, maxAngle / angle);
  // The tilt eased, as a hull's inertia would (the height is the drawn sea's, in Apply).
  const float mean = (_surface[kCentre].y + bow + stern + left + right) / 5.0f;
  _height = std::max(_surface[kCentre].y, mean) - draft - position.y;
  const float dt = time().deltaTime;
  const float k = _settled ? 1.0f - std::exp(-response * dt) : 1.0f;
  _tilt = glm::normalize(glm::slerp(_tilt, tilt, k));

  // The bow splash: the bow climbing a steep crest at speed, on the water.
  const bool onWater = transform().localPosition().y < 0.5f * fadeHeight;
  if (_settled && bowSplash && onWater && dt > 0.0f && time().time >= _nextSplash &&
      (bow - _lastBow) / dt > splashClimb && glm::length(lead) > 0.1f) {
    _nextSplash = time().time + splashInterval;
    engine::Transform& at = bowSplash->transform();
    const glm::vec3 local = at.localPosition();
    at.setLocalPosition({local.x, bow - position.y, local.z});
    bowSplash->emit(splashCount);
  }
  _lastBow = bow;
  _settled = true;
}

void ModelBob::Apply() {
  if (_applied || !object().parent() || !runtime().findComponent<WaterSystem::Water>()) return;
  engine::Transform& model = transform();
  _savedPosition = model.localPosition();
  _savedRotation = model.localRotation();
  const float weight = std::clamp(1.0f - _savedPosition.y / fadeHeight, 0.0f, 1.0f);
  const glm::quat tilt = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), _tilt, weight);
  const glm::quat rotation = tilt * _savedRotation;
  // On the water the model sits on it; rising for a jump it leaves it, never sinking into it.
  const float lift = LiftOntoDrawnSea(rotation);
  const float up = std::max(weight * (lift + _savedPosition.y), lift);
  model.setLocalPositionAndRotation(_savedPosition + glm::vec3(0.0f, up, 0.0f), rotation);
  _applied = true;
}

float ModelBob::LiftOntoDrawnSea(const glm::quat& rotation) const {
  const auto* sea = runtime().findComponent<WaterSystem::Water>();
  const engine::Transform& craft = object().parent()->transform();
  // The waves as this frame's picture sums them, around the same view origin, at its time.
  const std::span<const WaterSystem::GerstnerWave> waves(
      sea->waves().data(), size_t(std::max(sea->shaderWaveCount(), 0)));
  const glm::vec2 view = WaterSystem::GerstnerWavesJobs::ViewOrigin(runtime());
  const float t = float(time().time);
  const float seaLevel = sea->transform().position().y;
  const glm::vec3 outline[] = {{0.0f, 0.0f, halfLength},
                               {0.0f, 0.0f, -halfLength},
                               {-halfWidth, 0.0f, 0.0f},
                               {halfWidth, 0.0f, 0.0f}};
  const std::span<const glm::vec3> points =
      waterline.empty() ? std::span<const glm::vec3>(outline) : std::span<const glm::vec3>(waterline);
  float lift = -INFINITY;
  for (const glm::vec3& p : points) {
    const glm::vec3 at = craft.transformPoint(_savedPosition + rotation * p);
    const float water =
        seaLevel + WaterSystem::WaveModel::surfaceAt(waves, {at.x, at.z}, t, view).position.y;
    lift = std::max(lift, water - draft - at.y);
  }
  return lift;
}

void ModelBob::Restore() {
  if (!_applied) return;
  transform().setLocalPositionAndRotation(_savedPosition, _savedRotation);
  _applied = false;
}

}  // namespace Skerry
