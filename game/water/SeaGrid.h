#pragma once
// The sea's grid: square rings around a fine centre patch, each ring's cells twice as wide as
// the ring inside it, so that the cells stay about the same size on screen from the camera's
// feet to the horizon. Where a ring meets the finer one inside it, its edge cells take the
// finer ring's midpoints into their triangles: the waves move both sides of a seam alike and
// it never opens. Cells are listed from the centre outward (near water first, so the far
// sides of the waves it hides fail the depth test instead of being shaded and drawn over).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {
class Mesh;
}

namespace WaterSystem {

struct SeaGridSettings {
  float spacing = 6.25f / 10.0f;  // [Units: m] [Limit: > 0] cell size of the centre patch
  int cellsPerRing = 20;          // [Limit: even, 4..128] a ring's half width in its own cells
  float extent = 1200.0f;         // [Units: m] [Limit: > spacing * cellsPerRing] centre to edge

  bool operator==(const SeaGridSettings&) const = default;

  // The grid for a level-of-detail bias [Limit: >= 0] (1: as set): each ring's fine cells
  // reach `bias` times as far before the next, coarser ring, within cellsPerRing's limits (0:
  // the coarsest grid).
  SeaGridSettings withLodBias(float bias) const;
};

class SeaGrid {
 public:
  struct Geometry {
    std::vector<glm::vec3> positions;  // on y = 0, centred on the origin
    std::vector<uint32_t> indices;     // triangles, from the centre outward
    int rings = 0;                     // rings around the centre patch
  };

  static Geometry build(const SeaGridSettings& settings);
  static std::shared_ptr<engine::render::Mesh> mesh(const SeaGridSettings& settings);
};

}  // namespace WaterSystem
