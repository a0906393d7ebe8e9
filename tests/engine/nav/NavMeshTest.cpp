/*
 * Bakes navigation meshes from generated flat seas and checks paths, nearest points and box
 * obstacles on them. Small helpers build the input, bakeOrFail turns it into a mesh, and the tests
 * then query it with calculatePath and samplePosition. The island tests share one mesh and only
 * query it, while tests that add obstacles bake their own. Obstacle changes wait in the mesh until
 * update(). The layer tests compare a bake that may reuse earlier work with one that voxelises
 * afresh, by asking both for the same paths.
 */
#include "engine/nav/NavMesh.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace engine::nav {

// GoogleTest finds this through the namespace of PathStatus, so it has to stay outside the unnamed
// namespace below. Without it a failed comparison would not print the status by name.
void PrintTo(PathStatus s, std::ostream* os) {
  *os << (s == PathStatus::Complete  ? "Complete"
          : s == PathStatus::Partial ? "Partial"
                                     : "Invalid");
}

namespace {

// A flat sea split into quads x quads squares (two triangles each).
NavMeshInput sea(glm::vec2 min, glm::vec2 max, int quads = 4, float level = 0.0f) {
  // Holds (quads + 1) squared vertices, row by row along x. The default of 4 gives 25 vertices,
  // numbered 0 to 24, and 32 triangles.
  NavMeshInput in;
  const glm::vec2 step = (max - min) / static_cast<float>(quads);
  for (int z = 0; z <= quads; ++z) {
    for (int x = 0; x <= quads; ++x) {
      // The y of the 2D corners is world z; the height is the same everywhere.
      in.vertices.emplace_back(min.x + x * step.x, level, min.y + z * step.y);
    }
  }
  for (int z = 0; z < quads; ++z) {
    for (int x = 0; x < quads; ++x) {
      // The square's corners: a, b one step along x, c one row on along z, d opposite a. With 4
      // quads, x = 1 and z = 2 give a = 11, b = 12, c = 16, d = 17.
      const int a = z * (quads + 1) + x;
      const int b = a + 1;
      const int c = a + quads + 1;
      const int d = c + 1;
      // Both triangles are wound so that their normals point up (+y). Swapping two indices would
      // turn the surface face down.
      in.indices.insert(in.indices.end(), {a, c, b, b, c, d});
    }
  }
  return in;
}

BlockedArea rect(float x0, float z0, float x1, float z1) {
  // The outline runs around the rectangle in xz. The height range from -2 to 6 takes in both the
  // sea at 0 and the island top at 3.
  return {{{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, -2.0f, 6.0f};
}

// Adds a raised flat top over [x0, x1] x [z0, z1], as an island mesh would.
void addTop(NavMeshInput& in, float x0, float z0, float x1, float z1, float y) {
  // Taken before the new vertices are added, so the indices below point at them and not at the
  // sea's. The triangles are wound the same way as the sea's.
  const int base = static_cast<int>(in.vertices.size());
  in.vertices.insert(in.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x0, y, z1}, {x1, y, z1}});
  in.indices.insert(in.indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
}

// Records the bake's own reason as a test failure but still returns null, so the caller has to
// check the mesh before using it.
std::unique_ptr<NavMesh> bakeOrFail(const NavMeshInput& in, const NavMeshSettings& s = {}) {
  std::string error;
  std::unique_ptr<NavMesh> mesh = NavMesh::bake(in, s, &error);
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

// Leaves height out, as the mesh's surface may lie a little off the input's level.
float flatDistance(glm::vec3 a, glm::vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Strict on all sides: a point exactly on the shore line does not count as inside.
bool insideRect(glm::vec3 p, float x0, float z0, float x1, float z1) {
  return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1;
}

// Sums the straight pieces between corners; a path with no corner or just one has length 0.
float pathLength(const NavPath& path) {
  float length = 0.0f;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    length += glm::distance(path.corners[i - 1], path.corners[i]);
  }
  return length;
}

// 200 x 200 m of sea with a 40 m square island in the middle (its top is a raised surface) and, in
// one corner, a lagoon closed off by a ring of four walls: water that cannot be reached.
class IslandCourse : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so all island tests share this bake. They must not change the
  // mesh, or the result would depend on the order they run in.
  static void SetUpTestSuite() {
    NavMeshInput in = sea({-100, -100}, {100, 100});
    in.blockedAreas.push_back(rect(-20, -20, 20, 20));
    addTop(in, -20, -20, 20, 20, 3.0f);
    // The four walls are 3 m thick and overlap at the corners, so the ring has no gap. The water
    // inside, from 51 to 69 on both axes, still gets a mesh of its own, but nothing links it to
    // the rest.
    in.blockedAreas.push_back(rect(48, 48, 72, 51));
    in.blockedAreas.push_back(rect(48, 69, 72, 72));
    in.blockedAreas.push_back(rect(48, 48, 51, 72));
    in.blockedAreas.push_back(rect(69, 48, 72, 72));
    mesh_ = bakeOrFail(in).release();
  }
  static void TearDownTestSuite() {
    delete mesh_;
    mesh_ = nullptr;
  }
  static NavMesh* mesh_;
};
NavMesh* IslandCourse::mesh_ = nullptr;

TEST_F(IslandCourse, OpenWaterPathsAreOneStraightSegment) {
  const struct {
    glm::vec3 from, to;
  } cases[] = {
      {{-80, 0, -80}, {80, 0, -80}},  // along x across five tiles
      {{-90, 0, -60}, {-60, 0, 90}},  // diagonal across tile corners
      {{90, 0, 40}, {90, 0, -90}},    // toward -z, past the lagoon
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.z);
    NavPath path;
    EXPECT_EQ(mesh_->calculatePath(c.from, c.to, path), PathStatus::Complete);
    EXPECT_EQ(path.status, PathStatus::Complete);
    // Two corners are just the start and the end. A third would mean that a tile border had left a
    // bend in open water.
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_LT(flatDistance(path.corners.front(), c.from), 0.01f);
    EXPECT_LT(flatDistance(path.corners.back(), c.to), 0.01f);
    for (glm::vec3 corner : path.corners) EXPECT_NEAR(corner.y, 0.0f, 0.5f);
  }
}

TEST_F(IslandCourse, PathAcrossTheIslandGoesAroundItsShore) {
  NavPath path;
  ASSERT_EQ(mesh_->calculatePath({-60, 0, 0}, {60, 0, 0}, path), PathStatus::Complete);
  // The straight line is blocked, so there has to be at least one bend between start and end.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_LT(flatDistance(path.corners.back(), {60, 0, 0}), 0.01f);
  // Walk every segment: no point of the route may cut across the island.
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const glm::vec3 a = path.corners[i - 1];
    const glm::vec3 b = path.corners[i];
    // Samples at most 0.25 m apart. The added 1 keeps the count above zero for a very short
    // segment, where the division below would fail; a 10 m segment gets 41 steps.
    const int steps = static_cast<int>(glm::distance(a, b) / 0.25f) + 1;
    for (int k = 0; k <= steps; ++k) {
      const glm::vec3 p = a + (b - a) * (static_cast<float>(k) / steps);
      ASSERT_FALSE(insideRect(p, -20, -20, 20, 20))
          << "segment " << i << " at " << p.x << "," << p.z;
    }
  }
  // Hugging the shore: about 130 m; a detour around the lagoon or the edge would be far longer.
  EXPECT_LT(pathLength(path), 140.0f);
}

TEST_F(IslandCourse, StatusFollowsWhereStartAndTargetLie) {
  const float nan = std::nanf("");
  const struct {
    const char* name;
    glm::vec3 from, to;
    PathStatus expected;
    // A partial path ends where the reachable mesh does. Just inside the shore, the target at
    // -19.5 is 1.5 m from the mesh edge at -21. For the lagoon, the outer wall at 48 less 1 m of
    // margin leaves 60 - 47 = 13 m.
    float endMin, endMax;  // Horizontal distance of the last corner from the target.
  } cases[] = {
      {"target on open water", {-60, 0, 60}, {-60, 0, -60}, PathStatus::Complete, 0.0f, 0.1f},
      {"target just inside the shore",
       {-60, 0, 0},
       {-19.5f, 0, 0},
       PathStatus::Partial,
       1.0f,
       2.5f},
      {"target in the unreachable lagoon",
       {0, 0, 90},
       {60, 0, 60},
       PathStatus::Partial,
       12.0f,
       20.0f},
      {"target deep inside the island", {-60, 0, 0}, {0, 0, 0}, PathStatus::Invalid, 0, 0},
      {"target on the island top", {-60, 0, 0}, {0, 3, 0}, PathStatus::Invalid, 0, 0},
      {"target off the course", {-60, 0, 0}, {150, 0, 0}, PathStatus::Invalid, 0, 0},
      {"start deep inside the island", {0, 0, 0}, {-60, 0, 0}, PathStatus::Invalid, 0, 0},
      {"start high above the sea", {-60, 10, 0}, {-60, 0, 60}, PathStatus::Invalid, 0, 0},
      {"start not a number", {nan, 0, 0}, {-60, 0, 60}, PathStatus::Invalid, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NavPath path;
    path.corners.assign(3, glm::vec3(7.0f));  // stale content must not survive
    const PathStatus status = mesh_->calculatePath(c.from, c.to, path);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(path.status, status);
    if (c.expected == PathStatus::Invalid) {
      EXPECT_TRUE(path.corners.empty());
      // An invalid path has no corners, so the checks below would read from an empty list.
      continue;
    }
    ASSERT_GE(path.corners.size(), 2u);
    const float end = flatDistance(path.corners.back(), c.to);
    EXPECT_GE(end, c.endMin);
    EXPECT_LE(end, c.endMax);
    for (glm::vec3 corner : path.corners) {
      glm::vec3 onMesh;
      // The tiny radius makes this a test that the corner lies on the mesh, not merely near it.
      EXPECT_TRUE(mesh_->samplePosition(corner, 0.05f, onMesh))
          << "corner off the mesh at " << corner.x << "," << corner.z;
    }
  }
}

TEST_F(IslandCourse, PathIsWrittenIntoTheCallersStorage) {
  NavPath path;
  // Room for more corners than these paths need, so no call has a reason to grow the vector.
  path.corners.reserve(64);
  const glm::vec3* storage = path.corners.data();

  ASSERT_EQ(mesh_->calculatePath({-60, 0, 0}, {60, 0, 0}, path), PathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  ASSERT_EQ(mesh_->calculatePath({-80, 0, -80}, {80, 0, -80}, path), PathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u);
  ASSERT_EQ(mesh_->calculatePath({0, 0, 0}, {80, 0, -80}, path), PathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
  // The same address after a long, a short and an invalid path shows that the buffer was reused
  // each time, also when the list was emptied.
  EXPECT_EQ(path.corners.data(), storage);
}

TEST_F(IslandCourse, SamplePositionFindsTheNearestPointWithinTheRadius) {
  const struct {
    const char* name;
    glm::vec3 p;
    float radius;
    bool found;
    // The mesh stops 1 m short of the shore, so a point at -20.5 is moved to -21. The middle of
    // the island is about 21 m from any mesh, far outside its radius of 2.
    float nearestX;  // expected x of the nearest point when found
  } cases[] = {
      {"on the water", {30, 0, -30}, 1.0f, true, 30.0f},
      {"0.3 m above the water", {30, 0.3f, -30}, 0.5f, true, 30.0f},
      {"in the agent margin by the shore", {-20.5f, 0, 0}, 1.5f, true, -21.0f},
      {"far away", {500, 0, 500}, 5.0f, false, 0},
      {"inside the island", {0, 0, 0}, 2.0f, false, 0},
      {"on the island top", {0, 3, 0}, 1.0f, false, 0},
      {"negative radius", {30, 0, -30}, -1.0f, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no query here can return, so a write on failure shows.
    glm::vec3 nearest(-999.0f);
    ASSERT_EQ(mesh_->samplePosition(c.p, c.radius, nearest), c.found);
    if (!c.found) {
      EXPECT_EQ(nearest, glm::vec3(-999.0f)) << "output written on failure";
      continue;
    }
    // The point found must itself lie within the radius, height included, and not just somewhere
    // in the search area.
    EXPECT_LE(glm::distance(c.p, nearest), c.radius);
    EXPECT_NEAR(nearest.x, c.nearestX, 0.3f);
    EXPECT_NEAR(nearest.z, c.p.z, 0.3f);
  }
}

TEST_F(IslandCourse, SamplePositionMeasuresDistanceNotTheSearchBox) {
  // The mesh's south-west corner, found from far outside along the diagonal.
  glm::vec3 corner;
  // The corner is asked for rather than written down, so the test does not depend on how the bake
  // rounds the edge. It lies near -99 on both axes, about 15.6 m from the start and so within 20.
  ASSERT_TRUE(mesh_->samplePosition({-110, 0, -110}, 20.0f, corner));
  // 0.5 m out along both axes: inside a 0.6 m search box, but 0.71 m away.
  const glm::vec3 p = corner + glm::vec3(-0.5f, 0.0f, -0.5f);
  glm::vec3 nearest;
  EXPECT_FALSE(mesh_->samplePosition(p, 0.6f, nearest));
  ASSERT_TRUE(mesh_->samplePosition(p, 0.8f, nearest));
  EXPECT_LT(glm::distance(nearest, corner), 0.05f);
}

// The seams between tiles must not show: a straight line over many tiles stays one segment
// whatever the tile size, the sea's split into triangles, its origin and its level.
TEST(NavMeshBake, TilesJoinWithoutSeams) {
  const struct {
    int tileSize;
    int quads;
    glm::vec2 origin;
    float level;
  } cases[] = {
      {64, 1, {-100, -100}, 0.0f},  {16, 4, {-100, -100}, 0.0f}, {48, 50, {13.3f, -77.7f}, 0.0f},
      {255, 2, {-100, -100}, 0.0f}, {64, 3, {-100, -100}, 5.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tileSize " << c.tileSize << ", quads " << c.quads);
    NavMeshSettings settings;
    settings.tileSize = c.tileSize;
    const auto mesh =
        bakeOrFail(sea(c.origin, c.origin + glm::vec2(200, 200), c.quads, c.level), settings);
    ASSERT_TRUE(mesh);
    // The route runs 175 m along x and 170 m along z, so it slants across tile borders in both
    // directions instead of following one.
    const glm::vec3 from(c.origin.x + 10, c.level, c.origin.y + 20);
    const glm::vec3 to(c.origin.x + 185, c.level, c.origin.y + 190);
    NavPath path;
    EXPECT_EQ(mesh->calculatePath(from, to, path), PathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u);
    for (glm::vec3 corner : path.corners) EXPECT_NEAR(corner.y, c.level, 0.5f);
  }
}

TEST(NavMeshBake, ResultDoesNotDependOnTheThreadCount) {
  NavMeshInput in = sea({-100, -100}, {100, 100}, 7);
  in.blockedAreas.push_back(rect(-20, -20, 20, 20));
  // A triangle, so that the bake also has slanted edges to agree on.
  in.blockedAreas.push_back({{{40, 40}, {70, 50}, {50, 80}}, -2.0f, 6.0f});
  NavMeshSettings settings;
  settings.reuseLayers = false;  // each bake voxelises
  settings.bakeThreads = 1;
  const auto serial = bakeOrFail(in, settings);
  // The thread count is the only difference between the two bakes. With layers reused, the second
  // could take over the first one's work and prove nothing.
  settings.bakeThreads = 6;
  const auto threaded = bakeOrFail(in, settings);
  ASSERT_TRUE(serial && threaded);
  const glm::vec3 ends[][2] = {
      {{-60, 0, 0}, {60, 0, 0}}, {{30, 0, 90}, {60, 0, 20}}, {{-90, 0, -90}, {90, 0, 90}}};
  for (const auto& e : ends) {
    NavPath a, b;
    EXPECT_EQ(serial->calculatePath(e[0], e[1], a), threaded->calculatePath(e[0], e[1], b));
    // Corners are compared exactly: the order in which threads finish must not change even a last
    // digit.
    EXPECT_EQ(a.corners, b.corners);
  }
}

// A level loaded again reuses its layers: the same mesh as a fresh bake, also after the mesh
// that first baked them is gone and with obstacles rebuilding tiles; any change to the input
// or to a voxel setting bakes afresh.
TEST(NavMeshBake, ReusedLayersGiveTheSameMeshAndChangedInputsBakeAfresh) {
  const NavMeshInput in = sea({-100, -100}, {100, 100}, 7);
  NavMeshSettings fresh;
  fresh.reuseLayers = false;
  const struct {
    const char* name;
    std::function<void(NavMeshInput&, NavMeshSettings&)> change;
  } cases[] = {
      {"same input", [](NavMeshInput&, NavMeshSettings&) {}},
      {"a blocked area", [](NavMeshInput& i, NavMeshSettings&) {
         // Each change has to show in the paths. If the reuse check overlooked one, the old layers
         // would be taken and the paths would differ from the fresh bake's.
         i.blockedAreas.push_back(rect(-20, -60, 20, 60));
       }},
      {"a vertex moved", [](NavMeshInput& i, NavMeshSettings&) { i.vertices[0].x -= 30.0f; }},
      {"a wider agent", [](NavMeshInput&, NavMeshSettings& s) { s.walkableRadius = 8; }},
      {"a coarser grid", [](NavMeshInput&, NavMeshSettings& s) { s.cellSize = 1.0f; }},
  };
  const glm::vec3 ends[][2] = {
      {{-60, 0, 0}, {60, 0, 0}}, {{-97, 0, -97}, {97, 0, 97}}, {{-99, 0, 50}, {10, 0, -98}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    { auto first = bakeOrFail(in, {}); }  // baked, kept for reuse, and dropped
    // A copy, so that the next case starts from the unchanged input again.
    NavMeshInput changed = in;
    NavMeshSettings settings;
    c.change(changed, settings);
    auto reused = bakeOrFail(changed, settings);
    NavMeshSettings freshSettings = settings;
    // The reference: the same input and settings as the bake above, but made without kept layers.
    freshSettings.reuseLayers = false;
    auto baked = bakeOrFail(changed, freshSettings);
    ASSERT_TRUE(reused && baked);
    for (NavMesh* m : {reused.get(), baked.get()}) {
      // The same turned box goes on both meshes, so tiles rebuilt from reused layers are compared
      // as well as the baked ones.
      ASSERT_TRUE(m->addBoxObstacle({0, 0, 0}, {3, 2, 12}, 30.0f));
      m->update();
    }
    for (const auto& e : ends) {
      NavPath a, b;
      EXPECT_EQ(reused->calculatePath(e[0], e[1], a), baked->calculatePath(e[0], e[1], b));
      EXPECT_EQ(a.corners, b.corners);
    }
  }
}

// Reads in binary, so every byte counts in a comparison. A file that cannot be opened gives an
// empty string.
std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file swapped in by a rename has another inode than the one it replaces, so an unchanged number
// shows that no new file took its place. It is 0 if the path cannot be queried.
ino_t inodeOf(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A layer file keeps a bake between runs: a bake that reads it gives the same mesh as a fresh
// one and leaves the file alone; a corrupt, cut, foreign or older file is voxelised again and
// replaced whole with this bake's layers.
TEST(NavMeshBake, ALayerFileIsReadWhenItIsThisBakesAndRebuiltOtherwise) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("wakerider_nav_layers_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "layers.bin";
  NavMeshInput in = sea({-100, -100}, {100, 100}, 7);
  in.blockedAreas.push_back(rect(-20, -20, 20, 20));
  NavMeshSettings plain;
  plain.reuseLayers = false;  // each bake voxelises or reads the file
  // Differs from the plain settings in the layer file alone. Reuse in memory stays off, or kept
  // layers could stand in for the file and hide that it was not read.
  NavMeshSettings kept = plain;
  kept.layerFile = file;
  const glm::vec3 ends[][2] = {
      {{-60, 0, 0}, {60, 0, 0}}, {{-97, 0, -97}, {97, 0, 97}}, {{-99, 0, 50}, {10, 0, -98}}};
  const auto reference = bakeOrFail(in, plain);
  ASSERT_TRUE(reference);
  // Compares results and corners with a mesh baked without any layer file. Both the read and the
  // rebuilt mesh go through this.
  auto sameAsReference = [&](const NavMesh& m) {
    for (const auto& e : ends) {
      NavPath a, b;
      EXPECT_EQ(m.calculatePath(e[0], e[1], a), reference->calculatePath(e[0], e[1], b));
      EXPECT_EQ(a.corners, b.corners);
    }
  };

  ASSERT_TRUE(bakeOrFail(in, kept));
  const std::string written = bytesOf(file);
  // Makes sure there is real content, so that the byte positions spoiled below lie inside the
  // file.
  ASSERT_GT(written.size(), 100u);
  const ino_t inode = inodeOf(file);
  {
    const auto read = bakeOrFail(in, kept);
    ASSERT_TRUE(read);
    sameAsReference(*read);
    EXPECT_EQ(inodeOf(file), inode) << "read, not baked and written again";
  }

  const struct {
    const char* name;
    std::function<void(std::string&)> spoil;
  } cases[] = {
      {"a byte flipped in a layer", [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"an older baker's", [](std::string& b) { b[8] ^= 0x7f; }},
      {"not a layer file", [](std::string& b) { b = "{\"format\": \"something else\"}"; }},
      {"empty", [](std::string& b) { b.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils a fresh copy of the good bytes, so damage does not add up.
    std::string bytes = written;
    c.spoil(bytes);
    // The stream closes at the end of the statement, so the bake finds the spoiled file complete
    // on disk.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const auto rebuilt = bakeOrFail(in, kept);
    ASSERT_TRUE(rebuilt);
    sameAsReference(*rebuilt);
    // The same input must give the same bytes again, which also shows that none of the spoiled
    // content was kept.
    EXPECT_EQ(bytesOf(file), written) << "replaced with this bake's layers";
  }
  {
    SCOPED_TRACE("another course's");
    // An intact file from a different sea: its layers are sound, but they belong to other input
    // and must not be used for this one.
    NavMeshInput other = sea({-80, -80}, {80, 80}, 5);
    ASSERT_TRUE(bakeOrFail(other, kept));
    // Confirms that the other course's layers really stand in the file; otherwise the next bake
    // would just read its own.
    ASSERT_NE(bytesOf(file), written);
    const auto rebuilt = bakeOrFail(in, kept);
    ASSERT_TRUE(rebuilt);
    sameAsReference(*rebuilt);
    EXPECT_EQ(bytesOf(file), written);
  }
  {
    SCOPED_TRACE("a folder where the file should be");
    std::filesystem::remove(file);
    // The path can now be neither read nor replaced by a file. The layer file only saves time, so
    // the bake must still succeed.
    std::filesystem::create_directories(file);
    const auto baked = bakeOrFail(in, kept);
    ASSERT_TRUE(baked);
    sameAsReference(*baked);
  }
  std::filesystem::remove_all(dir);
}

TEST(NavMeshBake, RejectsBadInputWithAReason) {
  const struct {
    const char* name;
    std::function<void(NavMeshInput&, NavMeshSettings&)> spoil;
    const char* reason;
  } cases[] = {
      {"no triangles", [](NavMeshInput& in, NavMeshSettings&) { in.indices.clear(); },
       "no triangles"},
      {"index count", [](NavMeshInput& in, NavMeshSettings&) { in.indices.pop_back(); },
       "multiple of 3"},
      {"index past the end", [](NavMeshInput& in, NavMeshSettings&) { in.indices[4] = 25; },
       "out of range"},
      {"negative index", [](NavMeshInput& in, NavMeshSettings&) { in.indices[0] = -1; },
       "out of range"},
      {"vertex not a number",
       [](NavMeshInput& in, NavMeshSettings&) { in.vertices[3].y = std::nanf(""); }, "finite"},
      {"zero cell size", [](NavMeshInput&, NavMeshSettings& s) { s.cellSize = 0.0f; }, "cellSize"},
      {"tile too big", [](NavMeshInput&, NavMeshSettings& s) { s.tileSize = 300; }, "tileSize"},
      {"negative threads", [](NavMeshInput&, NavMeshSettings& s) { s.bakeThreads = -1; },
       "bakeThreads"},
      {"agent too short", [](NavMeshInput&, NavMeshSettings& s) { s.walkableHeight = 2; },
       "walkableHeight"},
      {"blocked area of two points",
       [](NavMeshInput& in, NavMeshSettings&) {
         // Two points enclose no area. The height range is left at its defaults, so only the point
         // count can be at fault.
         in.blockedAreas.push_back({{{0, 0}, {1, 1}}});
       },
       "fewer than 3"},
      {"blocked area upside down",
       [](NavMeshInput& in, NavMeshSettings&) {
         in.blockedAreas.push_back(rect(0, 0, 10, 10));
         // Lower bound 5 over upper bound 1: the range is reversed while the outline stays valid.
         in.blockedAreas.back().ymin = 5.0f;
         in.blockedAreas.back().ymax = 1.0f;
       },
       "ymin < ymax"},
      {"everything blocked",
       [](NavMeshInput& in, NavMeshSettings&) {
         // The area covers 400 x 400 m and the sea is 100 x 100 m, so the input is well formed but
         // no water is left.
         in.blockedAreas.push_back(rect(-200, -200, 200, 200));
       },
       "nothing is walkable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A valid sea of 25 vertices and 96 indices, made anew for each case so that there is just one
    // fault. Index 25 is the first past the end, and dropping one index leaves 95, not a multiple
    // of 3.
    NavMeshInput in = sea({-50, -50}, {50, 50});
    NavMeshSettings settings;
    c.spoil(in, settings);
    std::string error;
    EXPECT_EQ(NavMesh::bake(in, settings, &error), nullptr);
    // Only a part of the message is compared, so its wording may change around the key words.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The reason is optional: with a null pointer the bake must still fail cleanly by returning
    // null.
    EXPECT_EQ(NavMesh::bake(in, settings, nullptr), nullptr);
  }
}

// 120 x 60 m of sea cut in two by a wall, with an 8 m channel through it at z = 0.
std::unique_ptr<NavMesh> channelCourse() {
  NavMeshInput in = sea({-60, -30}, {60, 30});
  // Both walls reach 1 m past the sea's edge at 30 and -30, so the channel between z = -4 and 4 is
  // the only way through.
  in.blockedAreas.push_back(rect(-10, 4, 10, 31));
  in.blockedAreas.push_back(rect(-10, -31, 10, -4));
  return bakeOrFail(in);
}

// Start and end lie on the channel's centre line, so a clear channel gives a path of exactly two
// corners.
constexpr glm::vec3 kWest{-40, 0, 0};
constexpr glm::vec3 kEast{40, 0, 0};
// Half sizes: placed at the origin, the box is 2 m thick along x and reaches from z = -6 to 6,
// wider than the 8 m channel.
constexpr glm::vec3 kChannelBox{1, 2, 6};

TEST(NavObstacle, BoxAcrossTheChannelBlocksItUntilRemoved) {
  const auto mesh = channelCourse();
  ASSERT_TRUE(mesh);
  NavPath path;
  ASSERT_EQ(mesh->calculatePath(kWest, kEast, path), PathStatus::Complete);
  ASSERT_EQ(path.corners.size(), 2u);

  const ObstacleId id = mesh->addBoxObstacle({0, 0, 0}, kChannelBox, 0.0f);
  ASSERT_TRUE(id);
  EXPECT_EQ(mesh->calculatePath(kWest, kEast, path), PathStatus::Complete)
      << "an obstacle takes effect at update(), not before";

  mesh->update();
  EXPECT_EQ(mesh->calculatePath(kWest, kEast, path), PathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  // The box face is at x = -1 and the agent keeps 1 m off, so the mesh ends near -2.
  EXPECT_LT(path.corners.back().x, -1.5f) << "ends on the near side, clear of the box";
  glm::vec3 nearest;
  EXPECT_FALSE(mesh->samplePosition({0, 0, 0}, 0.5f, nearest));
  // 0.6 m from the box face: the agent's 1 m radius keeps it off.
  EXPECT_FALSE(mesh->samplePosition({-1.6f, 0, 0}, 0.3f, nearest));

  mesh->removeObstacle(id);
  mesh->update();
  EXPECT_EQ(mesh->calculatePath(kWest, kEast, path), PathStatus::Complete);
  // Two corners again: the tiles are back to open water, with no bend left where the box stood.
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST(NavObstacle, ObstacleRemovedBeforeUpdateNeverBlocks) {
  const auto mesh = channelCourse();
  ASSERT_TRUE(mesh);
  // Adding and removing both wait for the same update, which must end with no box in the channel.
  mesh->removeObstacle(mesh->addBoxObstacle({0, 0, 0}, kChannelBox, 0.0f));
  mesh->update();
  NavPath path;
  EXPECT_EQ(mesh->calculatePath(kWest, kEast, path), PathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST(NavObstacle, StaleIdDoesNotRemoveALaterObstacle) {
  const auto mesh = channelCourse();
  ASSERT_TRUE(mesh);
  const ObstacleId first = mesh->addBoxObstacle({0, 0, 0}, kChannelBox, 0.0f);
  mesh->update();
  mesh->removeObstacle(first);
  mesh->update();
  // Added after the first one's removal has been applied, so its place in the pool is free to be
  // used again. The ids must differ even then.
  const ObstacleId second = mesh->addBoxObstacle({0, 0, 0}, kChannelBox, 0.0f);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  mesh->update();

  // Neither the old id nor an empty one names a living obstacle, so both calls must change
  // nothing. The path stays partial because the second box still stands.
  mesh->removeObstacle(first);
  mesh->removeObstacle(ObstacleId{});
  mesh->update();
  NavPath path;
  EXPECT_EQ(mesh->calculatePath(kWest, kEast, path), PathStatus::Partial);
}

TEST(NavObstacle, YawTurnsPlusZTowardPlusX) {
  const auto mesh = bakeOrFail(sea({-50, -50}, {50, 50}));
  ASSERT_TRUE(mesh);
  // A 16 m long box along its local x. Turned by yaw, local +x points along (cos, -sin) in xz.
  const struct {
    // The blocked point is 6 m along the box's long axis, inside its half length of 8. For yaw 30
    // that is (6 cos 30, -6 sin 30) = (5.2, -3). The open point for 30 and -30 is the mirror
    // image, which would be blocked if yaw turned the other way.
    float yaw;
    glm::vec3 blocked, open;
  } cases[] = {
      {0.0f, {6, 0, 0}, {0, 0, 6}},
      {90.0f, {0, 0, -6}, {6, 0, 0}},
      {30.0f, {5.2f, 0, -3}, {5.2f, 0, 3}},
      {-30.0f, {5.2f, 0, 3}, {5.2f, 0, -3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
    const ObstacleId id = mesh->addBoxObstacle({0, 0, 0}, {8, 1, 0.5f}, c.yaw);
    ASSERT_TRUE(id);
    mesh->update();
    glm::vec3 nearest;
    EXPECT_FALSE(mesh->samplePosition(c.blocked, 0.3f, nearest));
    // The box is centred on the origin, so its opposite end has to block too.
    EXPECT_FALSE(mesh->samplePosition(-c.blocked, 0.3f, nearest));
    EXPECT_TRUE(mesh->samplePosition(c.open, 0.3f, nearest));
    EXPECT_TRUE(mesh->samplePosition(-c.open, 0.3f, nearest));
    // Cleared and applied before the next case, or the earlier box could cover a point that should
    // be open.
    mesh->removeObstacle(id);
    mesh->update();
  }
}

// More changes than the tile cache can queue at once (64 requests, 64 tiles to rebuild): every
// one of them must still land.
TEST(NavObstacle, BurstOfObstaclesIsAppliedInFull) {
  const auto mesh = bakeOrFail(sea({0, 0}, {320, 320}));
  ASSERT_TRUE(mesh);
  // One on each inner tile corner (tiles are 32 m), so each touches four tiles.
  std::vector<glm::vec3> centers;
  // Inner corners 1 to 9 on both axes give 81 obstacles, more than the 64 requests that fit at
  // once.
  for (int z = 1; z < 10; ++z) {
    for (int x = 1; x < 10; ++x) centers.emplace_back(32 * x, 0, 32 * z);
  }
  std::vector<ObstacleId> ids;
  for (glm::vec3 c : centers) {
    ids.push_back(mesh->addBoxObstacle(c, {1, 1, 1}, 0.0f));
    // Every add must hand out an id, even when the queue has already filled up before update().
    ASSERT_TRUE(ids.back()) << "obstacle " << ids.size() - 1;
  }
  // One call has to work through the whole backlog, both the requests and the tiles they touch.
  mesh->update();
  glm::vec3 nearest;
  for (std::size_t i = 0; i < centers.size(); ++i) {
    EXPECT_FALSE(mesh->samplePosition(centers[i], 0.5f, nearest)) << "obstacle " << i;
  }
  // The removals make a second burst of 81, again applied by a single update.
  for (ObstacleId id : ids) mesh->removeObstacle(id);
  mesh->update();
  for (std::size_t i = 0; i < centers.size(); ++i) {
    EXPECT_TRUE(mesh->samplePosition(centers[i], 0.5f, nearest)) << "obstacle " << i;
  }
}

TEST(NavObstacle, ObstacleThatCannotBeAppliedGetsNoId) {
  NavMeshSettings settings;
  settings.maxObstacles = 2;
  // Tiles of 32 m counted from the corner at -100 have borders at -36, -4, 28 and 60. A box from
  // -30 to 30 therefore touches three tiles per axis, nine in all.
  const auto mesh = bakeOrFail(sea({-100, -100}, {100, 100}), settings);
  ASSERT_TRUE(mesh);
  // 60 m across: more than the 8 tiles one obstacle may touch.
  EXPECT_FALSE(mesh->addBoxObstacle({0, 0, 0}, {30, 1, 30}, 0.0f));
  // The refused box must not take a place in the pool: both small ones still fit, and only the
  // next is turned away.
  EXPECT_TRUE(mesh->addBoxObstacle({-50, 0, 0}, {1, 1, 1}, 0.0f));
  EXPECT_TRUE(mesh->addBoxObstacle({50, 0, 0}, {1, 1, 1}, 0.0f));
  EXPECT_FALSE(mesh->addBoxObstacle({0, 0, 50}, {1, 1, 1}, 0.0f)) << "pool of 2 is full";
}

}  // namespace
}  // namespace engine::nav
