#include "engine/render/SeaSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathConstants.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 2.0f * math::kPi;
const PropertyId kWaveIds[4] = {propertyId("_WaveA"), propertyId("_WaveB"), propertyId("_WaveC"),
                                propertyId("_WaveD")};
const PropertyId kWaveFade = propertyId("_WaveFade");
}  // namespace

void SeaSurface::onCreate() {
  if (!sharedMaterial()) setSharedMaterial(std::make_shared<Material>("Sea"));
  rebuild();
}

std::vector<float> SeaSurface::gridOffsets(const SeaGridSettings& g) {
  const int n = std::clamp(g.halfSteps, 2, 200);
  const float s = std::max(g.nearSpacing, 1e-3f);
  const float extent = std::max(g.extent, s * float(n) * 1.001f);
  // Offsets s * (r^i - 1) / (r - 1): the first cell is s wide and each next one r times
  // wider; r solves the sum reaching `extent` after n cells.
  float lo = 1.0f + 1e-6f, hi = 2.0f;
  auto reach = [&](float r) { return s * (std::pow(r, float(n)) - 1.0f) / (r - 1.0f); };
  while (reach(hi) < extent) hi *= 1.5f;
  for (int it = 0; it < 60; ++it) {
    const float mid = 0.5f * (lo + hi);
    (reach(mid) < extent ? lo : hi) = mid;
  }
  const float r = 0.5f * (lo + hi);
  std::vector<float> out(size_t(n) + 1);
  for (int i = 0; i <= n; ++i) out[size_t(i)] = s * (std::pow(r, float(i)) - 1.0f) / (r - 1.0f);
  out.back() = extent;
  return out;
}

std::vector<float> SeaSurface::thinFlatWater(std::vector<float> offsets, float flatFrom) {
  size_t k = 1;
  while (k + 1 < offsets.size() && offsets[k] < flatFrom) ++k;
  if (k + 1 >= offsets.size()) return offsets;
  // Beyond the fade the water is a plane: any cells shade it alike, so they double.
  const float extent = offsets.back();
  float cell = offsets[k] - offsets[k - 1];
  offsets.resize(k + 1);
  for (cell *= 2.0f; offsets.back() + cell < extent; cell *= 2.0f)
    offsets.push_back(offsets.back() + cell);
  // The last cell runs to the edge, never narrower than the one before it.
  if (offsets.size() > k + 1 && extent - offsets.back() < 0.5f * cell) offsets.pop_back();
  offsets.push_back(extent);
  return offsets;
}

void SeaSurface::rebuild() {
  const std::vector<float> half = thinFlatWater(gridOffsets(grid), waveFadeEnd);
  std::vector<float> axis;
  for (size_t i = half.size() - 1; i > 0; --i) axis.push_back(-half[i]);
  axis.insert(axis.end(), half.begin(), half.end());
  const uint32_t n = uint32_t(axis.size());
  std::vector<glm::vec3> positions;
  positions.reserve(size_t(n) * n);
  for (uint32_t z = 0; z < n; ++z)
    for (uint32_t x = 0; x < n; ++x) positions.emplace_back(axis[x], 0.0f, axis[z]);
  // Cells in rings from the centre (the camera) outward: near water is drawn first, so the
  // far sides of the waves it hides fail the depth test instead of being shaded and then
  // drawn over, whichever way the camera looks.
  const uint32_t centre = uint32_t(half.size() - 1);  // the vertex at offset 0
  const auto ring = [centre](uint32_t cell) {
    return cell < centre ? centre - 1 - cell : cell - centre;
  };
  std::vector<std::vector<uint32_t>> rings(centre);
  for (uint32_t z = 0; z + 1 < n; ++z)
    for (uint32_t x = 0; x + 1 < n; ++x) {
      const uint32_t a = z * n + x, b = a + 1, c = a + n, d = c + 1;
      std::vector<uint32_t>& into = rings[std::max(ring(x), ring(z))];
      into.insert(into.end(), {a, c, b, b, c, d});
    }
  std::vector<uint32_t> indices;
  indices.reserve(size_t(n - 1) * (n - 1) * 6);
  for (const std::vector<uint32_t>& r : rings) indices.insert(indices.end(), r.begin(), r.end());
  auto mesh = std::make_shared<Mesh>();
  mesh->setPositions(std::move(positions));
  mesh->setIndices(std::move(indices));
  setMesh(std::move(mesh));
  applyWaves();
}

void SeaSurface::applyWaves() {
  Material& m = material();
  for (size_t i = 0; i < waves.size(); ++i) {
    const float rad = glm::radians(waves[i].directionDegrees);
    m.setVector(kWaveIds[i], glm::vec4(std::sin(rad), std::cos(rad), waves[i].steepness * waveScale,
                                       waves[i].wavelength));
  }
  m.setVector(kWaveFade, glm::vec4(waveFadeStart, waveFadeEnd, 1.0f, 0.0f));
}

glm::vec3 SeaSurface::displacement(float x, float z, float t) const {
  glm::vec3 out(0.0f);
  for (const SeaWave& w : waves) {
    if (w.wavelength <= 0.0f) continue;
    const float k = kTwoPi / w.wavelength;
    const float c = std::sqrt(kGravity / k);
    const float rad = glm::radians(w.directionDegrees);
    const glm::vec2 d(std::sin(rad), std::cos(rad));
    const float f = k * (d.x * x + d.y * z - c * t);
    const float a = w.steepness * waveScale / k;
    out += glm::vec3(d.x * a * std::cos(f), a * std::sin(f), d.y * a * std::cos(f));
  }
  return out;
}

float SeaSurface::heightAt(float x, float z, float t) const {
  // The waves move water sideways too: find the undisplaced point that lands on (x, z).
  glm::vec2 p(x, z);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 d = displacement(p.x, p.y, t);
    p = glm::vec2(x, z) - glm::vec2(d.x, d.z);
  }
  return transform().position().y + displacement(p.x, p.y, t).y;
}

void SeaSurface::onLateUpdate() {
  if (!followCamera) return;
  Camera* camera = Camera::main(runtime());
  if (!camera) return;
  const glm::vec3 c = camera->transform().position();
  const float step = std::max(grid.snapStep, 1e-3f);
  glm::vec3 p = transform().position();
  p.x = std::round(c.x / step) * step;
  p.z = std::round(c.z / step) * step;
  transform().setPosition(p);
}

}  // namespace engine::render
