// Every prop: a valid mesh within the triangle budget, of the size the game places it at,
// closed and facing outward as a whole; the seeded scenery repeats for a seed and varies
// between seeds; palms stand on their island.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MeshChecks.h"
#include "content/art/ArtCatalogue.h"
#include "content/art/CourseArt.h"
#include "content/art/SceneryArt.h"

using namespace art_test;
using namespace content::art;

namespace {

struct Extent {
  glm::vec3 minSize;  // [Units: m]
  glm::vec3 maxSize;
  bool crossesWater;  // part below and part above y = 0
};

// What the game expects of each prop, by catalogue name.
const std::map<std::string, Extent>& expectedExtents() {
  static const std::map<std::string, Extent> table = {
      {"jetski", {{1.0f, 1.2f, 2.6f}, {1.4f, 2.0f, 3.4f}, true}},
      {"jetski_teal", {{1.0f, 1.2f, 2.6f}, {1.4f, 2.0f, 3.4f}, true}},
      {"buoy", {{0.6f, 1.0f, 0.6f}, {1.2f, 2.0f, 1.2f}, true}},
      {"edge_buoy", {{0.3f, 0.3f, 0.3f}, {0.7f, 0.7f, 0.7f}, true}},
      {"edge_float", {{0.45f, 0.5f, 0.45f}, {0.8f, 0.8f, 0.8f}, true}},
      {"barrel", {{0.6f, 0.9f, 0.6f}, {1.0f, 1.5f, 1.0f}, true}},
      {"ramp", {{5.8f, 2.5f, 7.5f}, {6.5f, 3.3f, 8.5f}, true}},
      {"nitro", {{0.5f, 0.9f, 0.5f}, {0.8f, 1.5f, 0.8f}, true}},
      {"start_gate", {{19.5f, 6.0f, 0.8f}, {21.5f, 7.5f, 1.5f}, true}},
      {"turn_sign_left", {{1.8f, 3.0f, 0.8f}, {2.6f, 4.5f, 1.5f}, true}},
      {"turn_sign_right", {{1.8f, 3.0f, 0.8f}, {2.6f, 4.5f, 1.5f}, true}},
      {"splash_ring", {{2.5f, 0.9f, 2.5f}, {3.6f, 1.6f, 3.6f}, false}},
      {"rock", {{1.5f, 0.8f, 1.2f}, {4.0f, 2.5f, 3.5f}, true}},
      {"island_small", {{18.0f, 2.0f, 18.0f}, {32.0f, 6.0f, 32.0f}, true}},
      {"island_large", {{75.0f, 6.0f, 75.0f}, {120.0f, 12.0f, 120.0f}, true}},
      {"palm", {{3.0f, 5.5f, 3.0f}, {9.0f, 8.0f, 9.0f}, false}},
      {"windsurfer", {{0.5f, 4.0f, 2.5f}, {1.5f, 5.0f, 4.5f}, true}},
      {"cloud", {{8.0f, 3.0f, 3.0f}, {16.0f, 8.0f, 9.0f}, false}},
  };
  return table;
}

TEST(PropMeshes, EveryPropIsValidWithinBudgetAndOfItsSize) {
  const auto catalogue = artCatalogue();
  ASSERT_FALSE(catalogue.empty());
  for (const CatalogueEntry& e : catalogue) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(e.mesh);
    EXPECT_TRUE(e.mesh->valid());
    EXPECT_EQ(e.mesh->colors().size(), e.mesh->vertexCount());
    EXPECT_EQ(e.mesh->normals().size(), e.mesh->vertexCount());
    EXPECT_GE(e.mesh->triangleCount(), 100u);
    EXPECT_LE(e.mesh->triangleCount(), 2000u);
    // Faceted: one corner per vertex.
    EXPECT_EQ(e.mesh->vertexCount(), e.mesh->triangleCount() * 3);
    // Closed parts facing outward add up to a positive volume; an inside-out part would
    // show as a hole or a dark inside once culled.
    EXPECT_GT(signedVolume(*e.mesh), 0.0);

    const auto it = expectedExtents().find(e.name);
    ASSERT_NE(it, expectedExtents().end()) << "no expected size for this prop";
    const engine::render::Bounds b = e.mesh->bounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(b.size()[axis], it->second.minSize[axis]) << "axis " << axis;
      EXPECT_LE(b.size()[axis], it->second.maxSize[axis]) << "axis " << axis;
    }
    if (it->second.crossesWater) {
      EXPECT_LT(b.min.y, 0.0f);
      EXPECT_GT(b.max.y, 0.0f);
    }
  }
}

TEST(PropMeshes, PlacementFramesMatchWhatTheGameAssumes) {
  // The ramp rises toward +z, its top edge at the stated height, lip near the water.
  const auto ramp = rampMesh();
  EXPECT_NEAR(ramp->bounds().size().z, kRampLength, 0.15f);  // rails end in round caps
  const auto high = topAt(*ramp, 0.0f, kRampLength * 0.5f - 0.01f);
  const auto low = topAt(*ramp, 0.0f, -kRampLength * 0.5f + 0.01f);
  ASSERT_TRUE(high && low);
  EXPECT_NEAR(*high, kRampHeight, 0.02f);
  EXPECT_LT(*low, 0.2f);
  EXPECT_GE(*low, 0.0f);
  // The nitro canister spins about its centre.
  const auto nitro = nitroCanister();
  EXPECT_LT(glm::length(nitro->bounds().center()), 0.05f);
  // The gate's posts stand the given width apart.
  for (float width : {12.0f, 30.0f})
    EXPECT_NEAR(startGate(width)->bounds().size().x, width + 1.24f, 0.05f) << width;
}

TEST(PropMeshes, TheGlowAndTheObstacleColoursAreWhereTheyShouldBe) {
  const glm::vec4 obstacle = engine::render::hexColor(0xef476f);
  EXPECT_GT(areaShare(*buoy(), obstacle), 0.6f);
  EXPECT_GT(areaShare(*buoy(), glm::vec4(1.0f)), 0.08f);  // the white band
  EXPECT_GT(areaShare(*barrel(), obstacle), 0.5f);
  // The band is cyan, bright past 1 so lighting cannot dull it.
  EXPECT_GT(areaShare(*nitroCanister(), kNitroGlow), 0.15f);
  EXPECT_GT(kNitroGlow.y, 1.0f);
  EXPECT_LT(kNitroGlow.x, 0.05f);
  // The turn arrow points the way asked: its tip is on that side of the board.
  auto tipSide = [](bool left) {
    const auto sign = turnSignPost(left);
    float furthest = 0.0f;
    for (const glm::vec3& p : sign->positions())
      if (std::abs(p.y - 3.2f) < 0.01f && std::abs(p.z) > 0.07f &&
          std::abs(p.x) > std::abs(furthest))
        furthest = p.x;
    return furthest;
  };
  EXPECT_LT(tipSide(true), -0.7f);
  EXPECT_GT(tipSide(false), 0.7f);
}

TEST(SceneryMeshes, SeedsRepeatAndVary) {
  const struct {
    const char* name;
    std::function<std::shared_ptr<engine::render::Mesh>(uint32_t)> make;
  } seeded[] = {
      {"rock", [](uint32_t s) { return rock(s); }},
      {"island", [](uint32_t s) { return island(20.0f, s); }},
      {"palm", [](uint32_t s) { return palmTree(s); }},
      {"cloud", [](uint32_t s) { return cloudPuff(s); }},
  };
  for (const auto& c : seeded) {
    SCOPED_TRACE(c.name);
    const auto a = c.make(7), again = c.make(7), other = c.make(8);
    EXPECT_EQ(a->positions(), again->positions());
    EXPECT_NE(a->positions(), other->positions());
  }
}

TEST(SceneryMeshes, IslandsScaleWithTheirRadiusAndPalmsStandOnTheGreen) {
  const glm::vec4 sand = engine::render::hexColor(0xf2d7a0);
  for (float radius : {6.0f, 20.0f, 60.0f})
    for (uint32_t seed : {1u, 2u, 99u}) {
      SCOPED_TRACE("radius " + std::to_string(radius) + " seed " + std::to_string(seed));
      const auto mesh = island(radius, seed);
      EXPECT_TRUE(mesh->valid());
      EXPECT_LE(mesh->triangleCount(), 2000u);
      const glm::vec3 size = mesh->bounds().size();
      EXPECT_GT(size.x, radius * 1.6f);
      EXPECT_LT(size.x, radius * 2.7f);
      EXPECT_GT(areaShare(*mesh, sand), 0.1f);  // the beach ring
      const auto spots = islandPalmSpots(radius, seed);
      EXPECT_GE(spots.size(), 2u);
      for (const glm::vec3& s : spots) {
        const auto ground = topAt(*mesh, s.x, s.z);
        ASSERT_TRUE(ground) << "palm off the island at " << s.x << ", " << s.z;
        EXPECT_NEAR(*ground, s.y, 0.05f + radius * 0.02f);  // a rock may stand close by
        EXPECT_GT(s.y, 0.3f);                               // above the beach
        EXPECT_LT(glm::length(glm::vec2(s.x, s.z)), radius * 0.9f);
      }
    }
}

}  // namespace
