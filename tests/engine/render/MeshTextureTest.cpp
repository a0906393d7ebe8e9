// Mesh data checks and shading helpers; RGBA8 textures and PNG files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Texture.h"

using namespace engine::render;

namespace {

// Checks meshes and textures on the CPU alone, with no window or GPU attached. The mesh cases
// build tiny shapes by hand and read back what follows from them: validity, version, bounds and
// normals. The texture cases write real files to the system's temporary directory, load them again
// and remove them at the end.
TEST(Mesh, ValidityChecksAttributeCountsAndIndices) {
  Mesh m;
  m.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  m.setIndices({0, 2, 1});
  EXPECT_TRUE(m.valid());
  m.setColors({{1, 1, 1, 1}});  // one colour for three vertices
  EXPECT_FALSE(m.valid());
  // Clearing the colours first leaves the bad index as the only cause of the next failure; a mesh
  // without colours passed above.
  m.setColors({});
  m.setIndices({0, 2, 3});  // no vertex 3
  EXPECT_FALSE(m.valid());
  m.setIndices({0, 2});  // not whole triangles
  EXPECT_FALSE(m.valid());
}

TEST(Mesh, EveryChangeBumpsTheVersionSoTheGpuCopyIsRefreshed) {
  Mesh m;
  const uint64_t v0 = m.version();
  m.setPositions({{0, 0, 0}});
  const uint64_t v1 = m.version();
  m.setUniformColor({1, 0, 0, 1});
  EXPECT_LT(v0, v1);
  EXPECT_LT(v1, m.version());
  // Ids differ even between two empty meshes whose contents are equal.
  EXPECT_NE(Mesh().id(), Mesh().id());
}

TEST(MeshPrimitives, BoxFacesPointOutwardWithClockwiseWinding) {
  auto box = primitives::box();
  ASSERT_TRUE(box->valid());
  EXPECT_EQ(box->triangleCount(), 12u);
  const auto& p = box->positions();
  const auto& idx = box->indices();
  for (size_t t = 0; t < box->triangleCount(); ++t) {
    const glm::vec3 a = p[idx[3 * t]], b = p[idx[3 * t + 1]], c = p[idx[3 * t + 2]];
    // The box is taken as centred on the origin, so a triangle's centroid doubles as its outward
    // direction.
    const glm::vec3 centre = (a + b + c) / 3.0f;
    // (b-a) x (c-a) points away from the box centre: front faces seen from outside.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), centre), 0.0f) << "triangle " << t;
  }
  EXPECT_EQ(box->bounds().size(), glm::vec3(1.0f));
}

// The bounds are kept as the positions are set: the renderer reads them every frame.
TEST(Mesh, BoundsFollowEachNewSetOfPositions) {
  Mesh m;
  EXPECT_EQ(m.bounds().size(), glm::vec3(0.0f));
  m.setPositions({{1, 2, 3}, {-1, 5, 0}});
  EXPECT_EQ(m.bounds().min, glm::vec3(-1, 2, 0));
  EXPECT_EQ(m.bounds().max, glm::vec3(1, 5, 3));
  // A lone new point shows that bounds are rebuilt, not grown: growing would leave min at (-1, 2,
  // 0).
  m.setPositions({{4, 4, 4}});
  EXPECT_EQ(m.bounds().min, glm::vec3(4.0f));
  EXPECT_EQ(m.bounds().max, glm::vec3(4.0f));
  m.setPositions({});
  EXPECT_EQ(m.bounds().size(), glm::vec3(0.0f));
}

TEST(Mesh, FlatShadingGivesEachCornerItsFaceNormal) {
  Mesh m;
  // Two triangles sharing an edge, folded: smooth normals would blend them.
  m.setPositions({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {-1, 1, 0}});
  // The first face's normal is (0, 0, 1) x (1, 0, 0) = (0, 1, 0); the second's is (1, 1, 0) before
  // normalizing.
  m.setIndices({0, 1, 2, 0, 3, 1});
  m.makeFlatShaded();
  ASSERT_EQ(m.vertexCount(), 6u);
  EXPECT_NEAR(glm::length(m.normals()[0] - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(m.normals()[0], m.normals()[2]);
  EXPECT_NE(m.normals()[0], m.normals()[3]);
  m.recalculateNormals();  // shared vertices no more: still the face normals
  EXPECT_NEAR(glm::length(m.normals()[1] - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST(Texture, PngRoundTripKeepsEveryPixel) {
  Texture t(3, 2, {});
  t.setPixel(0, 0, {1, 0, 0, 1});
  t.setPixel(2, 1, {0, 0.5f, 1, 0.25f});
  const auto path = (std::filesystem::temp_directory_path() / "wr_texture_test.png").string();
  std::string error;
  ASSERT_TRUE(t.savePng(path, &error)) << error;
  auto back = Texture::loadPng(path, &error);
  ASSERT_TRUE(back) << error;
  // Stored bytes are compared, not the floats set: 0.5 * 255 = 127.5 has no exact 8-bit value.
  EXPECT_EQ(back->pixels(), t.pixels());
  EXPECT_EQ(back->pixel(0, 0), glm::vec4(1, 0, 0, 1));
  std::filesystem::remove(path);
}

TEST(Texture, BadFilesGiveAOneLineReasonNamingTheFile) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto junk = (dir / "wr_not_a_png.png").string();
  std::ofstream(junk) << "hello";
  // One file exists but holds no PNG, the other is absent, so both kinds of failure must name the
  // path.
  for (const std::string& path : {junk, (dir / "wr_missing.png").string()}) {
    std::string error;
    EXPECT_EQ(Texture::loadPng(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  std::filesystem::remove(junk);
  std::string error;
  EXPECT_FALSE(Texture(1, 1, {}).savePng("/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

TEST(Texture, WrongSizedBuffersArePaddedAndPixelReadsClamp) {
  // Three bytes are less than one RGBA pixel; the buffer must grow to 2 * 2 * 4 = 16.
  Texture t(2, 2, std::vector<uint8_t>(3, 255));
  EXPECT_EQ(t.pixels().size(), 16u);
  // x = 5 clamps to 1 and y = -3 to 0.
  EXPECT_EQ(t.pixel(5, -3), t.pixel(1, 0));
}

}  // namespace
