#include "game/water/SeaGrid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/render/Mesh.h"

namespace WaterSystem {

namespace {

// One level: the centre patch (level 0) or a ring. Vertices are named by their position in
// half cells of the level, so that a ring's edge midpoints and the finer level's vertices on
// the same seam are computed from the same number and land on the same float.
class LevelBuilder {
 public:
  LevelBuilder(SeaGrid::Geometry& out, double halfCell, double inner, double outer, double extent)
      : out_(out), halfCell_(halfCell), inner_(inner), outer_(outer), extent_(extent) {}

  // Vertex at half-cell coordinates (hx, hz).
  uint32_t vertex(int hx, int hz) {
    auto [it, added] = index_.try_emplace({hx, hz}, uint32_t(out_.positions.size()));
    if (added) out_.positions.emplace_back(coordinate(hx), 0.0f, coordinate(hz));
    return it->second;
  }

  void triangle(uint32_t a, uint32_t b, uint32_t c) { out_.indices.insert(out_.indices.end(), {a, b, c}); }

 private:
  float coordinate(int h) const {
    double c = double(h) * halfCell_;
    // The last ring is squeezed between its inner seam and the sea's edge.
    if (outer_ > extent_ && std::abs(c) > inner_)
      c = std::copysign(inner_ + (std::abs(c) - inner_) * (extent_ - inner_) / (outer_ - inner_), c);
    return float(c);
  }

  SeaGrid::Geometry& out_;
  double halfCell_, inner_, outer_, extent_;
  std::map<std::pair<int, int>, uint32_t> index_;
};

// Cell (i, j) of a level (its lower corner at whole cells i, j): two triangles, their
// diagonal alternating like a chequerboard so that crests do not zigzag one way.
void addCell(LevelBuilder& b, int i, int j) {
  const uint32_t a = b.vertex(2 * i, 2 * j), x = b.vertex(2 * i + 2, 2 * j);
  const uint32_t z = b.vertex(2 * i, 2 * j + 2), d = b.vertex(2 * i + 2, 2 * j + 2);
  if (((i + j) & 1) == 0) {
    b.triangle(a, z, x);
    b.triangle(x, z, d);
  } else {
    b.triangle(a, z, d);
    b.triangle(a, d, x);
  }
}

// A ring cell with one edge on the seam to the finer level: a fan from the edge's midpoint.
// (ex0, ez0)-(ex1, ez1) is the seam edge, (ox0, oz0)-(ox1, oz1) the far edge, each in half
// cells, corner 0 opposite corner 0.
void addSeamCell(LevelBuilder& b, glm::ivec2 e0, glm::ivec2 e1, glm::ivec2 o0, glm::ivec2 o1) {
  const glm::ivec2 m = (e0 + e1) / 2;
  const uint32_t a = b.vertex(e0.x, e0.y), bb = b.vertex(e1.x, e1.y), mid = b.vertex(m.x, m.y);
  const uint32_t c0 = b.vertex(o0.x, o0.y), c1 = b.vertex(o1.x, o1.y);
  b.triangle(a, mid, c0);
  b.triangle(mid, c1, c0);
  b.triangle(mid, bb, c1);
}

}  // namespace

SeaGridSettings SeaGridSettings::withLodBias(float bias) const {
  SeaGridSettings out = *this;
  const float cells = float(cellsPerRing) * std::max(bias, 0.0f);
  out.cellsPerRing = std::clamp(2 * int(std::lround(cells * 0.5f)), 4, 128);
  return out;
}

SeaGrid::Geometry SeaGrid::build(const SeaGridSettings& settings) {
  Geometry out;
  const int m = std::clamp(settings.cellsPerRing / 2 * 2, 4, 128);
  const double spacing = std::max(double(settings.spacing), 1e-3);
  const double extent = std::max(double(settings.extent), spacing * m * 1.001);
  // Level 0: cells [-m, m) in both axes. Level L >= 1: cells of 2^L * spacing in [-m, m)
  // outside [-m/2, m/2), the hole being the level inside it.
  for (int level = 0;; ++level) {
    const double cell = spacing * std::ldexp(1.0, level);
    const double outer = cell * m, inner = level == 0 ? 0.0 : cell * (m / 2);
    LevelBuilder b(out, cell * 0.5, inner, outer, extent);
    const int hole = level == 0 ? 0 : m / 2;
    // Chebyshev rings of cells from the level's inside outward.
    for (int ring = hole; ring < m; ++ring) {
      for (int j = -ring - 1; j <= ring; ++j)
        for (int i = -ring - 1; i <= ring; ++i) {
          if (std::max(i < 0 ? -i - 1 : i, j < 0 ? -j - 1 : j) != ring) continue;
          const bool seam = level > 0 && ring == hole;
          // Which side touches the hole (at most one: the hole is a convex square).
          if (seam && i >= -hole && i < hole) {
            const int zs = j < 0 ? 2 * (j + 1) : 2 * j, zf = j < 0 ? 2 * j : 2 * (j + 1);
            addSeamCell(b, {2 * i, zs}, {2 * i + 2, zs}, {2 * i, zf}, {2 * i + 2, zf});
          } else if (seam && j >= -hole && j < hole) {
            const int xs = i < 0 ? 2 * (i + 1) : 2 * i, xf = i < 0 ? 2 * i : 2 * (i + 1);
            addSeamCell(b, {xs, 2 * j}, {xs, 2 * j + 2}, {xf, 2 * j}, {xf, 2 * j + 2});
          } else {
            addCell(b, i, j);
          }
        }
    }
    if (level > 0) out.rings = level;
    if (outer >= extent) break;
  }
  return out;
}

std::shared_ptr<engine::render::Mesh> SeaGrid::mesh(const SeaGridSettings& settings) {
  Geometry g = build(settings);
  auto mesh = std::make_shared<engine::render::Mesh>();
  mesh->setPositions(std::move(g.positions));
  mesh->setIndices(std::move(g.indices));
  return mesh;
}

}  // namespace WaterSystem
