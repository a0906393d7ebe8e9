// The solids every prop is made of: closed, outward-facing, the volume they should enclose,
// also under a mirroring placement.
#include "content/art/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "MeshChecks.h"
#include "engine/core/MathConstants.h"
#include "engine/render/Color.h"

using content::art::MeshBuilder;
using content::art::place;
using namespace art_test;

namespace {

// Builds solids with MeshBuilder and measures the finished meshes with the helpers from
// MeshChecks.h. The table from solids() pairs a callback that adds one shape under a given matrix
// with the volume it should enclose, and the first test runs each pair under three placements. The
// other two tests cover degenerate triangles, two-sided sheets and appending one builder to
// another. A new shape needs only a new table entry to get all the checks of the first test.
const glm::vec4 kRed = engine::render::hexColor(0xe63946);

// Area of a regular n-gon of circumradius r: what a faceted circle encloses.
double ngonArea(int n, double r) {
  // Sums n triangles from the centre, each r * r * sin(2 pi / n) / 2. For n = 12 and r = 1 this is
  // 3.0, against 3.14 for the round circle, so using pi would miss the 1e-4 tolerance.
  return 0.5 * n * r * r * std::sin(2.0 * engine::math::kPiD / n);
}

struct SolidCase {
  std::string name;
  std::function<void(MeshBuilder&, const glm::mat4&)> add;
  // Given for an unscaled placement. Zero means no figure is known: the comparison is skipped, but
  // the measured volume must still be positive.
  double volume;     // [Units: m^3] expected, as faceted
  double tolerance;  // relative
  // False skips only the count of faces that look away from the centre.
  bool convex;       // every face should look away from the centre
};

std::vector<SolidCase> solids() {
  // Runs counter-clockwise, with inward corners at (0.1, -0.17) and (0.1, 0.17). The lambdas below
  // capture it by value because they are called after this function has returned.
  const std::vector<glm::vec2> arrow = {{-0.75f, -0.17f}, {0.1f, -0.17f}, {0.1f, -0.45f},
                                        {0.8f, 0.0f},     {0.1f, 0.45f},  {0.1f, 0.17f},
                                        {-0.75f, 0.17f}};
  // Shoelace area of the arrow: shaft 0.85 x 0.34 plus head 0.7 x 0.9 / 2.
  const double arrowArea = 0.85 * 0.34 + 0.7 * 0.9 * 0.5;
  return {
      {"box",
       [](MeshBuilder& b, const glm::mat4& at) {
         b.box(at, {1, 2, 3}, kRed);
       },
       6.0, 1e-4, true},
      {"cylinder",
       [](MeshBuilder& b, const glm::mat4& at) { b.cylinder(at, 1.0f, 2.0f, 12, kRed); },
       ngonArea(12, 1) * 2, 1e-4, true},
      {"cone", [](MeshBuilder& b, const glm::mat4& at) { b.cone(at, 1.0f, 3.0f, 10, kRed); },
       ngonArea(10, 1), 1e-4, true},
      {"frustum",
       [](MeshBuilder& b, const glm::mat4& at) { b.frustum(at, 1.0f, 0.5f, 2.0f, 8, kRed); },
       2.0 / 3.0 *
           (ngonArea(8, 1) + ngonArea(8, 0.5) + std::sqrt(ngonArea(8, 1) * ngonArea(8, 0.5))),
       1e-4, true},
      {"tube along a slant",
       [](MeshBuilder& b, const glm::mat4& at) {
         // The axis (1, 2, 2) has length 3, hence the factor 3.0 in the expected volume.
         b.tube(at, {0, 0, 0}, {1, 2, 2}, 0.5f, 0.5f, 8, kRed);
       },
       ngonArea(8, 0.5) * 3.0, 1e-4, true},
      {"icosahedron", [](MeshBuilder& b, const glm::mat4& at) { b.sphere(at, 1.0f, 0, kRed); },
       2.53615, 1e-3, true},
      {"icosphere", [](MeshBuilder& b, const glm::mat4& at) { b.sphere(at, 1.0f, 2, kRed); },
       4.0 / 3.0 * engine::math::kPiD * 0.95, 0.05, true},  // inside the round sphere, close to it
      {"wedge",
       [](MeshBuilder& b, const glm::mat4& at) {
         // Half of the 2 x 1 x 4 box around it.
         b.wedge(at, {2, 1, 4}, kRed);
       },
       4.0, 1e-4, true},
      {"capsule",
       [](MeshBuilder& b, const glm::mat4& at) {
         // The expected volume is a prism of length 1 plus a pyramid of height 0.14 at each end,
         // and a pyramid holds a third of its prism.
         b.capsule(at, {0, 0, 0}, {0, -1, 0}, 0.2f, 0.2f, 8, kRed);
       },
       ngonArea(8, 0.2) * (1.0 + 2.0 * 0.14 / 3.0), 1e-3, true},
      {"concave extrusion",
       [arrow](MeshBuilder& b, const glm::mat4& at) { b.extrude(at, arrow, 0.5f, kRed, kRed); },
       arrowArea * 0.5, 1e-4, false},
      {"extrusion wound the other way",
       [arrow](MeshBuilder& b, const glm::mat4& at) {
         // The reversed outline is clockwise, yet the same positive volume is expected, so extrude
         // has to cope with either direction.
         b.extrude(at, std::vector<glm::vec2>(arrow.rbegin(), arrow.rend()), 0.5f, kRed, kRed);
       },
       arrowArea * 0.5, 1e-4, false},
      {"lathe with poles and a bulge",
       [](MeshBuilder& b, const glm::mat4& at) {
         // The first and last points have radius 0, so the rings there shrink to single points.
         b.lathe(at, {{0, 0, kRed}, {1, 0.5f, kRed}, {1.2f, 1, kRed}, {0, 2, kRed}}, 16);
       },
       0.0, 0.0, false},
      {"loft of squares",
       [](MeshBuilder& b, const glm::mat4& at) {
         // Clockwise seen along +z: from +x over -y.
         const std::vector<glm::vec3> ring = {{1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}};
         // The cross-section stays 2 x 2 from z = 0 to z = 3, giving 12. The middle ring at z = 1
         // is off centre and must not change that.
         std::vector<glm::vec3> far = ring, mid = ring;
         for (auto& p : mid) p.z = 1.0f;
         for (auto& p : far) p.z = 3.0f;
         b.loft(at, {ring, mid, far}, {kRed}, kRed);
       },
       12.0, 1e-4, true},
  };
}

TEST(MeshBuilder, SolidsAreClosedOutwardAndEncloseTheirVolume) {
  // A plain placement, a turned and scaled one, and a mirror (volume scales by |det|).
  const struct {
    const char* name;
    glm::mat4 at;
    // Doubling all three axes gives 2 * 2 * 2 = 8, so the box of 6 becomes 48. A mirror keeps the
    // size but reverses the winding of each triangle, which turns the signed volume negative
    // unless the builder makes up for it.
    double scale;
  } placements[] = {
      {"identity", glm::mat4(1.0f), 1.0},
      {"turned and doubled", place({3, -1, 2}, {30, 60, 10}, glm::vec3(2.0f)), 8.0},
      {"mirrored in x", place({0, 0, 0}, {}, {-1, 1, 1}), 1.0},
  };
  for (const SolidCase& s : solids())
    for (const auto& p : placements) {
      SCOPED_TRACE(s.name + " / " + p.name);
      // A fresh builder for each pairing, or the volumes of earlier solids would be added in.
      MeshBuilder b;
      s.add(b, p.at);
      const auto mesh = b.build();
      ASSERT_TRUE(mesh->valid());
      ASSERT_GT(mesh->triangleCount(), 0u);
      EXPECT_TRUE(watertight(*mesh));
      // The sum is taken from the origin and is independent of position only for a closed surface,
      // so a failure above makes this figure meaningless as well.
      const double volume = signedVolume(*mesh);
      EXPECT_GT(volume, 0.0) << "faces point inward";
      if (s.volume > 0.0) {
        EXPECT_NEAR(volume, s.volume * p.scale, s.volume * p.scale * s.tolerance);
      }
      // Flat shading: three corners per face, each with the face's outward normal.
      ASSERT_EQ(mesh->vertexCount(), mesh->triangleCount() * 3);
      int outward = 0;
      const glm::vec3 centre = mesh->bounds().center();
      for (size_t t = 0; t < mesh->triangleCount(); ++t) {
        const glm::vec3 a = corner(*mesh, t, 0), bb = corner(*mesh, t, 1), c = corner(*mesh, t, 2);
        // The first corner's normal stands for the whole face, which relies on the
        // three-vertices-per-triangle check above.
        const glm::vec3 n = mesh->normals()[t * 3];
        // Compares the stored normal with the winding, and so catches a mirror that flips one but
        // not the other.
        EXPECT_GT(glm::dot(n, glm::cross(bb - a, c - a)), 0.0f);
        outward += glm::dot(n, (a + bb + c) / 3.0f - centre) > 0.0f;
      }
      // On the arrow, the back of the head at x = 0.1 faces -x while the bounds' centre is at x =
      // 0.025, so a correct face there looks towards the centre.
      if (s.convex) {
        EXPECT_EQ(outward, int(mesh->triangleCount()));
      }
    }
}

TEST(MeshBuilder, PolesAndCollapsedCornersLeaveNoSlivers) {
  MeshBuilder b;
  b.cone(glm::mat4(1.0f), 1.0f, 1.0f, 8, kRed);
  b.triangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, kRed);  // collinear
  // Lifts each point below y = 0.5 to that height, changing the shape after its triangles were
  // added.
  b.deform([](const glm::vec3& p) { return glm::vec3(p.x, std::max(p.y, 0.5f), p.z); });
  const auto mesh = b.build();
  // A triangle without area has no direction, so no unit normal could be made for it.
  for (size_t t = 0; t < mesh->triangleCount(); ++t) EXPECT_GT(triangleArea(*mesh, t), 1e-6f);
  for (const glm::vec3& n : mesh->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST(MeshBuilder, SheetsShowBothSidesAndAppendRepaints) {
  const glm::vec4 white(1.0f), green = engine::render::hexColor(0x3fa34d);
  MeshBuilder sheet;
  sheet.doubleQuad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, white, green);
  const auto two = sheet.build();
  ASSERT_EQ(two->triangleCount(), 4u);
  EXPECT_NEAR(signedVolume(*two), 0.0, 1e-9);  // a sheet encloses nothing
  EXPECT_NEAR(areaShare(*two, white), 0.5f, 1e-5f);
  // Index 6 is the first corner of the third triangle, where the second side begins.
  EXPECT_NEAR(two->normals()[0].z, -two->normals()[6].z, 1e-6f);

  MeshBuilder whole;
  whole.box(glm::mat4(1.0f), glm::vec3(1.0f), white);
  // With a colour, append paints both sides of the copy red; without one, the next copy keeps its
  // white and green.
  whole.append(sheet, place({5, 0, 0}), kRed);
  whole.append(sheet, place({-5, 0, 0}));
  const auto mesh = whole.build();
  EXPECT_EQ(mesh->triangleCount(), 12u + 8u);
  // The sheet spans x = 0 to 1, so the copies reach from 5 to 6 and from -5 to -4, and they set
  // both limits.
  EXPECT_NEAR(mesh->bounds().max.x, 6.0f, 1e-5f);
  EXPECT_NEAR(mesh->bounds().min.x, -5.0f, 1e-5f);
  const float total = 6.0f + 4.0f;  // box faces plus both sheets' two sides
  // Two red sides of area 1 out of 10 make 0.2; the one green side left makes 0.1.
  EXPECT_NEAR(areaShare(*mesh, kRed), 2.0f / total, 1e-5f);
  EXPECT_NEAR(areaShare(*mesh, green), 1.0f / total, 1e-5f);
}

}  // namespace
