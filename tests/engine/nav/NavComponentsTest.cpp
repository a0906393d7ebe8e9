/*
 * Tests the scene-level navigation parts on one small channel: obstacles and agents are
 * components, and the runtime's navigation service holds the mesh they work on. Handing a mesh to
 * the service connects it with obstacles that were enabled earlier. Path queries show the effect
 * of switching an obstacle on or off without a frame in between. The last test works on a mesh
 * directly and checks the line data for debug drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavigationService.h"

using namespace engine;
using namespace engine::nav;

namespace {

// A 60 m long channel, 12 m wide, along +z.
std::unique_ptr<NavMesh> channel() {
  // The winding makes both triangles face up: for the first, (0, 0, 60) x (12, 0, 0) = (0, 720,
  // 0).
  NavMeshInput in;
  in.vertices = {{-6, 0, 0}, {6, 0, 0}, {-6, 0, 60}, {6, 0, 60}};
  in.indices = {0, 2, 1, 1, 2, 3};
  std::string error;
  auto mesh = NavMesh::bake(in, {}, &error);
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

}  // namespace

TEST(NavComponents, AnObstacleCarvesWhileEnabledAndAcrossMeshChanges) {
  Runtime r;
  auto& service = NavigationService::of(r);
  // The obstacle is enabled before the mesh exists, as when a scene is being built.
  auto& block = r.createObject("ramp");
  block.transform().setPosition({0, 0, 30});
  auto& obstacle = block.addComponent<NavObstacle>();
  // 12 m matches the channel's width, so no gap is left at either wall.
  obstacle.size = {12, 2, 4};
  service.setMesh(channel());
  EXPECT_TRUE(obstacle.carving());

  NavPath path;
  EXPECT_NE(service.calculatePath({0, 0, 5}, {0, 0, 55}, path), PathStatus::Complete)
      << "the channel is blocked wall to wall";

  obstacle.setEnabled(false);
  EXPECT_EQ(service.calculatePath({0, 0, 5}, {0, 0, 55}, path), PathStatus::Complete);
  // Start and end only: once the obstacle is off, nothing of the cut remains to bend the path.
  EXPECT_EQ(path.corners.size(), 2u);

  block.setActive(true);
  obstacle.setEnabled(true);
  EXPECT_NE(service.calculatePath({0, 0, 5}, {0, 0, 55}, path), PathStatus::Complete);
}

TEST(NavComponents, AnAgentWithoutPositionUpdateNeverMovesItsObject) {
  Runtime r;
  NavigationService::of(r).setMesh(channel());
  auto& craft = r.createObject("craft");
  craft.transform().setPosition({0, 1.5f, 10});
  auto& agent = craft.addComponent<NavAgent>();
  agent.updatePosition = false;
  r.runFrame(1.0f / 60.0f);
  // The object floats 1.5 m above the mesh and must keep that height while the agent still answers
  // path queries.
  EXPECT_FLOAT_EQ(craft.transform().position().y, 1.5f);

  NavPath path;
  EXPECT_EQ(agent.calculatePath({0, 0, 50}, path), PathStatus::Complete);
  agent.updatePosition = true;
  r.runFrame(1.0f / 60.0f);
  EXPECT_LT(craft.transform().position().y, 0.5f) << "snapped onto the mesh";
}

TEST(NavComponents, WithoutAMeshQueriesFailQuietly) {
  Runtime r;
  NavPath path;
  glm::vec3 p;
  EXPECT_EQ(NavigationService::of(r).calculatePath({0, 0, 0}, {1, 0, 1}, path),
            PathStatus::Invalid);
  EXPECT_FALSE(NavigationService::of(r).samplePosition({0, 0, 0}, 1.0f, p));
}

TEST(NavDebug, EdgesOutlineTheMeshAndPathsBecomeSegments) {
  auto mesh = channel();
  std::vector<glm::vec3> edges;
  mesh->debugEdges(edges);
  ASSERT_FALSE(edges.empty());
  // Edges are stored as pairs of points, so an odd count would mean half an edge.
  EXPECT_EQ(edges.size() % 2, 0u);
  for (const glm::vec3& p : edges) {
    EXPECT_GE(p.x, -6.01f);
    EXPECT_LE(p.x, 6.01f);
  }
  NavPath path;
  mesh->calculatePath({0, 0, 5}, {0, 0, 55}, path);
  std::vector<glm::vec3> segments;
  NavMesh::debugPath(path, segments);
  // n corners make n - 1 segments of two points each. The subtraction is unsigned, so the path
  // must not be empty here.
  EXPECT_EQ(segments.size(), 2 * (path.corners.size() - 1));
}
