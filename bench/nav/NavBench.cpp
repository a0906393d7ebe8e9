// Level-load budget: the bake of a full-size course must stay under 300 ms.

#include <cmath>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/MathConstants.h"
#include "engine/nav/NavMesh.h"

namespace {

using engine::nav::BlockedArea;
using engine::nav::NavMesh;
using engine::nav::NavMeshInput;
using engine::nav::NavPath;

// 600 x 600 m of sea in 50 m quads, with eight islands of 20 to 60 m (octagons and squares), each
// with a raised top as a course's island mesh would have.
NavMeshInput course() {
  NavMeshInput in;
  constexpr int kQuads = 12;
  constexpr float kHalf = 300.0f;
  constexpr float kStep = 2.0f * kHalf / kQuads;
  // Both loops include the far edge: 12 quads need 13 vertices a side, 169 in all, stored row by
  // row along x. The index arithmetic below depends on that order.
  for (int z = 0; z <= kQuads; ++z) {
    for (int x = 0; x <= kQuads; ++x)
      in.vertices.emplace_back(-kHalf + x * kStep, 0.0f, -kHalf + z * kStep);
  }
  for (int z = 0; z < kQuads; ++z) {
    for (int x = 0; x < kQuads; ++x) {
      const int a = z * (kQuads + 1) + x;
      // The vertex one row further along z. For x = 1, z = 2, a is 27 and c is 40.
      const int c = a + kQuads + 1;
      // Both triangles are wound so that their normals point up (+y); the island tops below keep
      // the same winding.
      in.indices.insert(in.indices.end(), {a, c, a + 1, a + 1, c, c + 1});
    }
  }
  const struct {
    float x, z, radius;
    int sides;
  } islands[] = {{-150, -150, 30, 8}, {0, -180, 20, 4}, {160, -120, 25, 8}, {-180, 40, 15, 4},
                 {0, 0, 30, 8},       {170, 60, 20, 8}, {-90, 180, 25, 4},  {120, 190, 12, 8}};
  for (const auto& island : islands) {
    BlockedArea area;
    area.ymin = -2.0f;
    area.ymax = 8.0f;
    // Taken before the centre is added, so it is the centre's own index and rim corner i lands at
    // centre + 1 + i.
    const int centre = static_cast<int>(in.vertices.size());
    in.vertices.emplace_back(island.x, 4.0f, island.z);
    for (int i = 0; i < island.sides; ++i) {
      // The half step turns a square's sides parallel to the axes: its corners sit at 45, 135, 225
      // and 315 degrees. The radius reaches the corners, so radius 20 gives sides of about 28 m.
      const float angle = 2.0f * engine::math::kPi * (i + 0.5f) / island.sides;
      const float x = island.x + island.radius * std::cos(angle);
      const float z = island.z + island.radius * std::sin(angle);
      area.footprint.emplace_back(x, z);
      in.vertices.emplace_back(x, 2.0f, z);
      // The modulo closes the fan: on a square, i = 3 joins corner 3 back to corner 0.
      in.indices.insert(in.indices.end(),
                        {centre, centre + 1 + (i + 1) % island.sides, centre + 1 + i});
    }
    in.blockedAreas.push_back(std::move(area));
  }
  return in;
}

// Argument: bake threads (0 = one per hardware thread).
void BM_BakeCourse600m(benchmark::State& state) {
  // Built once outside the loop, so only the bake is timed.
  const NavMeshInput in = course();
  engine::nav::NavMeshSettings settings;
  settings.bakeThreads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string error;
    auto mesh = NavMesh::bake(in, settings, &error);
    if (!mesh) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(mesh);
  }
}
BENCHMARK(BM_BakeCourse600m)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PathAcrossCourse(benchmark::State& state) {
  const auto mesh = NavMesh::bake(course());
  NavPath path;
  path.corners.reserve(64);
  for (auto _ : state) {
    // The straight line between these points runs through the islands at (-150, -150) and the
    // origin, so the path has to bend round them.
    mesh->calculatePath({-280, 0, -280}, {280, 0, 280}, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathAcrossCourse)->Unit(benchmark::kMicrosecond);

// 10,000 paths between random points of the course, as opponents ask for them.
void BM_TenThousandPaths(benchmark::State& state) {
  const auto mesh = NavMesh::bake(course());
  NavPath path;
  path.corners.reserve(64);
  // A fixed seed gives every run the same sequence. It carries on across iterations, so each batch
  // asks for different paths.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 give a fraction from 0 to just under 1, spread over -280 to
    // 280 m: 8388608 gives 0.5, hence 0.
    return -280.0f + 560.0f * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (auto _ : state)
    for (int i = 0; i < 10000; ++i) {
      mesh->calculatePath({next(), 0, next()}, {next(), 0, next()}, path);
      benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_TenThousandPaths)->Unit(benchmark::kMillisecond);

// 100,000 nearest-point queries of 0.3 m, the player's per-frame check.
void BM_HundredThousandNearestPoints(benchmark::State& state) {
  const auto mesh = NavMesh::bake(course());
  glm::vec3 nearest;
  for (auto _ : state)
    for (int i = 0; i < 100000; ++i) {
      // Steps 1 m at a time through x from -250 to 249, then on to the next z. With 100,000
      // queries z runs from -250 to -51, a strip that holds open sea and three islands.
      const float x = -250.0f + static_cast<float>(i % 500);
      const float z = -250.0f + static_cast<float>((i / 500) % 500);
      benchmark::DoNotOptimize(mesh->samplePosition({x, 0.2f, z}, 0.3f, nearest));
    }
}
BENCHMARK(BM_HundredThousandNearestPoints)->Unit(benchmark::kMillisecond);

// A ramp switched on and off: add, rebuild, remove, rebuild.
void BM_ToggleObstacle(benchmark::State& state) {
  const auto mesh = NavMesh::bake(course());
  for (auto _ : state) {
    const auto id = mesh->addBoxObstacle({100, 0, -40}, {3, 1, 6}, 30.0f);
    mesh->update();
    // Taking the ramp out again returns each iteration to the same starting course, so obstacles
    // don't pile up. The time covers both rebuilds.
    mesh->removeObstacle(id);
    mesh->update();
  }
}
BENCHMARK(BM_ToggleObstacle)->Unit(benchmark::kMicrosecond);

}  // namespace
