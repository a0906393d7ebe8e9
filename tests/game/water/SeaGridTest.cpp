// The sea's grid: watertight across the seams between rings (every inner edge shared by two
// triangles, so the waves cannot open a crack), its vertices on the lattice the grid's
// whole-step moves keep, reaching the sea's edge, near cells listed before far ones, and about
// the triangle count each quality level's budget allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "game/water/SeaGrid.h"
#include "game/water/WaterQuality.h"

namespace {

using WaterSystem::SeaGrid;
using WaterSystem::SeaGridSettings;
using WaterSystem::WaterQuality;

struct Level {
  const char* name;
  int level;
  int minTriangles, maxTriangles;
};
const Level kLevels[] = {{"Low", 0, 8000, 14000}, {"Medium", 1, 12000, 17000}, {"High", 2, 18000, 30000}};

using Point = std::pair<float, float>;
using Edge = std::pair<Point, Point>;

Edge edgeOf(const glm::vec3& a, const glm::vec3& b) {
  Point p{a.x, a.z}, q{b.x, b.z};
  return p < q ? Edge{p, q} : Edge{q, p};
}

TEST(SeaGrid, EveryInnerEdgeIsSharedByTwoTrianglesAtEveryLevel) {
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.name);
    const SeaGridSettings settings = WaterQuality::forLevel(l.level).grid;
    const SeaGrid::Geometry g = SeaGrid::build(settings);
    ASSERT_EQ(g.indices.size() % 3, 0u);
    // By position: the rings repeat the vertices on their seams, so a T-junction (a coarse
    // edge beside two fine ones) would leave edges used once inside the sea.
    std::map<Edge, int> uses;
    for (size_t t = 0; t < g.indices.size(); t += 3)
      for (int k = 0; k < 3; ++k)
        ++uses[edgeOf(g.positions[g.indices[t + size_t(k)]], g.positions[g.indices[t + (size_t(k) + 1) % 3]])];
    int open = 0, outer = 0;
    for (const auto& [edge, count] : uses) {
      EXPECT_LE(count, 2);
      if (count != 1) continue;
      // Along the sea's edge: both ends on the same side of the square.
      const auto rim = [&](float a, float b) {
        return std::abs(std::abs(a) - settings.extent) < 1e-3f && std::abs(a - b) < 1e-3f;
      };
      const bool onRim = rim(edge.first.first, edge.second.first) ||
                         rim(edge.first.second, edge.second.second);
      onRim ? ++outer : ++open;
    }
    EXPECT_EQ(open, 0) << "edges used once inside the sea";
    EXPECT_GT(outer, 0);
  }
}

TEST(SeaGrid, ReachesTheEdgeOnTheLatticeOfItsMovesWithinEachLevelsBudget) {
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.name);
    const SeaGridSettings settings = WaterQuality::forLevel(l.level).grid;
    const SeaGrid::Geometry g = SeaGrid::build(settings);
    const int triangles = int(g.indices.size() / 3);
    EXPECT_GE(triangles, l.minTriangles);
    EXPECT_LE(triangles, l.maxTriangles);
    float reach = 0.0f;
    int offLattice = 0;
    for (const glm::vec3& p : g.positions) {
      EXPECT_EQ(p.y, 0.0f);
      reach = std::max({reach, std::abs(p.x), std::abs(p.z)});
      // The fine centre lies on multiples of the spacing, which divides the 6.25 m step
      // the grid moves by: moved a step, a vertex lands where another one was.
      if (std::max(std::abs(p.x), std::abs(p.z)) <= settings.spacing * float(settings.cellsPerRing)) {
        const float fx = p.x / settings.spacing, fz = p.z / settings.spacing;
        offLattice += std::abs(fx - std::round(fx)) > 1e-3f || std::abs(fz - std::round(fz)) > 1e-3f;
      }
    }
    EXPECT_EQ(offLattice, 0);
    EXPECT_NEAR(6.25f / settings.spacing, std::round(6.25f / settings.spacing), 1e-4f);
    EXPECT_FLOAT_EQ(reach, settings.extent);
  }
}

TEST(SeaGrid, ListsNearCellsBeforeFarOnesAndDenserLevelsHaveFinerCells) {
  const SeaGrid::Geometry g = SeaGrid::build(WaterQuality::forLevel(1).grid);
  // The farthest corner of each triangle never comes nearer in drawing order: square rings
  // from the centre out.
  float far = 0.0f, worstBack = 0.0f;
  for (size_t t = 0; t < g.indices.size(); t += 3) {
    float d = 0.0f;
    for (int k = 0; k < 3; ++k) {
      const glm::vec3& p = g.positions[g.indices[t + size_t(k)]];
      d = std::max({d, std::abs(p.x), std::abs(p.z)});
    }
    worstBack = std::max(worstBack, far - d);
    far = std::max(far, d);
  }
  EXPECT_LT(worstBack, 1e-3f);
  float previous = 1e9f;
  for (const Level& l : kLevels) {
    const float spacing = WaterQuality::forLevel(l.level).grid.spacing;
    EXPECT_LT(spacing, previous) << l.name;
    previous = spacing;
  }
}

}  // namespace
