#include "game/scenery/BuoyManager.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "game/water/GerstnerWavesJobs.h"

namespace {

// The shortest turn from world up to `up`: the rotation of an object whose up axis is `up`,
// with no turn about that axis.
glm::quat rotationWithUp(const glm::vec3& up) {
  return glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), up);
}

glm::vec3 slerpDirection(const glm::vec3& from, const glm::vec3& to, float t) {
  const float cosine = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  if (angle < 1e-5f) return to;
  const float s = std::sin(angle);
  if (s < 1e-5f) return glm::normalize(glm::mix(from, to, t));  // opposite: no unique arc
  return (from * std::sin((1.0f - t) * angle) + to * std::sin(t * angle)) / s;
}

}  // namespace

void BuoyManager::onStart() {
  _guid = object().instanceId();
  const size_t children = object().childCount();
  const size_t n = children > 0 ? children - 1 : 0;  // the last child is not a buoy
  _buoys.resize(n);
  _vertices.resize(n);
  _samplePoints.assign(n, glm::vec3(0.0f));
  _heights.assign(n, glm::vec3(0.0f));
  _normals.assign(n, glm::vec3(0.0f, 1.0f, 0.0f));
  std::vector<uint32_t> triangles(3 * n);
  for (size_t i = 0; i < n; ++i) {
    _buoys[i] = object().child(i);
    _samplePoints[i] = _buoys[i]->transform().position();
    _vertices[i] = _samplePoints[i];
    triangles[3 * i] = uint32_t(i);
    triangles[3 * i + 1] = uint32_t((i + 1) % n);
    triangles[3 * i + 2] = uint32_t((i + 2) % n);
  }
  _mesh = std::make_shared<engine::render::Mesh>();
  _mesh->setPositions(_vertices);
  _mesh->setIndices(std::move(triangles));
  if (ps) {
    _particleShape = &ps->settings.shape;
    _particleShape->mesh = _mesh;
  }
}

void BuoyManager::onPresent() {
  if (_samplePoints.empty()) return;  // released, or no buoy
  using WaterSystem::GerstnerWavesJobs;
  GerstnerWavesJobs::UpdateSamplePoints(_samplePoints, _guid, GerstnerWavesJobs::Surface::Drawn);
  // No answer yet (the first frame, or no sea): the buoys stay where they are.
  if (!GerstnerWavesJobs::GetData(_guid, _heights, _normals)) return;
  const float t = std::clamp(time().deltaTime, 0.0f, 1.0f);
  for (size_t i = 0; i < _buoys.size(); ++i) {
    engine::Transform& buoy = _buoys[i]->transform();
    glm::vec3 p = buoy.position();
    p.y = _heights[i].y;
    const glm::vec3 up = slerpDirection(buoy.up(), glm::normalize(_normals[i]), t);
    buoy.setPositionAndRotation(p, rotationWithUp(up));
    _vertices[i] = p;
  }
  _mesh->setPositions(_vertices);
}

// The registration at the sampler stays, as before; only the points go.
void BuoyManager::onDisable() {
  _samplePoints.clear();
  _samplePoints.shrink_to_fit();
}
