#include "game/scenery/GuideLineLook.h"

#include <algorithm>
#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"
#include "game/water/GerstnerWavesJobs.h"

namespace Utilities {
namespace {

constexpr float kEdge = 0.03f;    // [Units: m] a dash's sharp end: opaque to clear over this
constexpr int kDashSegments = 3;  // a dash bends with the path and the waves
const glm::vec4 kWhite(1.0f, 1.0f, 1.0f, 0.8f);
const glm::vec4 kLitGreen(0.486f, 0.988f, 0.0f, 0.95f);

}  // namespace

void GuideLineLook::onStart() {
  _line = getComponent<engine::render::LineRenderer>();
  if (!_line || _line->points.size() < 2) return;
  _guid = object().instanceId();
  _path = _line->points;
  for (glm::vec3& p : _path) p.y = 0.0f;
  _pathAlong.assign(_path.size(), 0.0f);
  for (size_t i = 1; i < _path.size(); ++i)
    _pathAlong[i] = _pathAlong[i - 1] + glm::distance(_path[i - 1], _path[i]);
  const float length = _pathAlong.back();
  const int stations = std::max(2, int(std::ceil(length / stationSpacing)) + 1);
  _stations.resize(size_t(stations));
  for (int i = 0; i < stations; ++i)
    _stations[size_t(i)] = PathAt(length * float(i) / float(stations - 1));
  _surface = _stations;
  _normals.assign(_stations.size(), glm::vec3(0.0f, 1.0f, 0.0f));
  // The lift is ours now: the points carry the water's height.
  _line->style.lift = 0.0f;
  BuildDashes(false);
}

void GuideLineLook::onDestroy() {
  if (_built) WaterSystem::GerstnerWavesJobs::RemoveSamplePoints(_guid);
}

glm::vec3 GuideLineLook::PathAt(float along) const {
  const auto it = std::upper_bound(_pathAlong.begin(), _pathAlong.end(), along);
  const size_t i = std::clamp<size_t>(size_t(it - _pathAlong.begin()), 1, _path.size() - 1);
  const float span = _pathAlong[i] - _pathAlong[i - 1];
  const float f = span > 0.0f ? std::clamp((along - _pathAlong[i - 1]) / span, 0.0f, 1.0f) : 0.0f;
  return glm::mix(_path[i - 1], _path[i], f);
}

float GuideLineLook::WaterAt(float along) const {
  const float length = _pathAlong.back();
  if (length <= 0.0f || _surface.size() < 2) return 0.0f;
  const float u = std::clamp(along / length, 0.0f, 1.0f) * float(_surface.size() - 1);
  const size_t i = std::min(size_t(u), _surface.size() - 2);
  return glm::mix(_surface[i].y, _surface[i + 1].y, u - float(i));
}

// One dash per period from the path's start: sharp ends (a clear point just outside each), a
// few points inside so it follows the waves; lit, the front end narrows into a point.
void GuideLineLook::BuildDashes(bool lit) {
  _lit = lit;
  _built = true;
  _dashes.clear();
  const float length = _pathAlong.back();
  const float dash = std::clamp(lit ? litDashLength : dashLength, 2.0f * kEdge, period);
  for (float start = 0.0f; start < length; start += period) {
    const float end = std::min(start + dash, length);
    if (end - start < 2.0f * kEdge) break;
    _dashes.push_back({start, 0.0f, 0.0f});
    for (int k = 0; k <= kDashSegments; ++k) {
      const float f = float(k) / float(kDashSegments);
      const float along = glm::mix(start + kEdge, end - kEdge, f);
      const float width = lit ? glm::mix(1.0f, litTipWidth, f * f) : 1.0f;
      _dashes.push_back({along, 1.0f, width});
    }
    _dashes.push_back({end, 0.0f, 0.0f});
  }
}

void GuideLineLook::onPresent() {
  if (!_line || !_line->material || _path.size() < 2) return;
  static constexpr engine::render::PropertyId isOn = engine::render::propertyId("_isOn");
  const bool lit = _line->material->getInt(isOn) != 0;
  if (lit != _lit) BuildDashes(lit);
  _line->setWidth(lit ? 1.6f : 1.0f);

  // The sea answers next frame; until then (and with no sea) the line lies on the rest plane.
  using WaterSystem::GerstnerWavesJobs;
  GerstnerWavesJobs::UpdateSamplePoints(_stations, _guid, GerstnerWavesJobs::Surface::Drawn);
  GerstnerWavesJobs::GetData(_guid, _surface, _normals);

  auto& points = _line->points;
  points.resize(_dashes.size());
  for (size_t i = 0; i < _dashes.size(); ++i) {
    points[i] = PathAt(_dashes[i].along);
    points[i].y = WaterAt(_dashes[i].along) + aboveWater;
  }
  // The ribbon colours and widths its points by their share of the drawn length.
  std::vector<float> share(points.size(), 0.0f);
  for (size_t i = 1; i < points.size(); ++i)
    share[i] = share[i - 1] + glm::distance(points[i - 1], points[i]);
  const float total = share.back() > 0.0f ? share.back() : 1.0f;
  const glm::vec4 colour = lit ? kLitGreen : kWhite;
  std::vector<engine::render::Gradient::Key> colours(points.size());
  std::vector<engine::render::Curve::Key> widths(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const float t = share[i] / total;
    colours[i] = {t, glm::vec4(glm::vec3(colour), colour.w * _dashes[i].alpha)};
    widths[i] = {t, _dashes[i].width};
  }
  _line->style.colorOverLength = engine::render::Gradient(std::move(colours));
  _line->style.widthOverLength = engine::render::Curve(std::move(widths));
}

}  // namespace Utilities
