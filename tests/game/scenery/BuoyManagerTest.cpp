// Buoys ride the sampled waves: each takes the surface's height under it, without smoothing,
// tilts toward its normal by the frame time's share of the angle, and keeps the emission mesh
// of its group's effect on the buoys.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenery/BuoyManager.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/WaveModel.h"

namespace {

using WaterSystem::GerstnerWavesJobs;
using WaterSystem::WaveModel;

constexpr float kDt = 1.0f / 60.0f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

struct Buoys : ::testing::Test {
  engine::Runtime r;
  std::vector<WaterSystem::GerstnerWave> waves =
      WaveModel::generate(WaterSystem::Data::BasicWaves(0.8f, 45.0f, 18.0f), 3);
  BuoyManager* group = nullptr;

  // A group of buoys at `at` and its last child, the effect at the world origin.
  void build(std::vector<glm::vec3> at, bool withEffect = true) {
    GerstnerWavesJobs::Init(r, waves);
    engine::Runtime::BuildScope scope(r);
    auto& o = r.createObject("Buoys");
    o.transform().setPosition({3.0f, 0.0f, -2.0f});  // the buoys' world places are what count
    for (const glm::vec3& p : at) r.createObject("Buoy", &o).transform().setPosition(p);
    auto& last = r.createObject("Effect", &o);
    group = &o.addComponent<BuoyManager>();
    if (withEffect) group->ps = &last.addComponent<engine::render::ParticleSystem>();
  }
  engine::Transform& buoy(size_t i) { return group->object().child(i)->transform(); }
  WaterSystem::SurfaceSample surface(glm::vec3 p) const {
    return WaveModel::surfaceAt(waves, {p.x, p.z}, float(r.time().time), glm::vec2(0.0f));
  }
};

TEST_F(Buoys, EachBuoyTakesTheSurfaceHeightAndTurnsAFrameTimesShareTowardItsNormal) {
  const std::vector<glm::vec3> at{{10, 0, 4}, {-22, 0, 31}, {40, 0, -7}};
  build(at);
  r.runFrame(kDt);  // the sampler's first frame: no answer yet, nothing moves
  for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(buoy(i).position(), at[i]);
  for (int frame = 1; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    std::vector<glm::vec3> upBefore;
    for (size_t i = 0; i < at.size(); ++i) upBefore.push_back(buoy(i).up());
    r.runFrame(kDt);
    for (size_t i = 0; i < at.size(); ++i) {
      const WaterSystem::SurfaceSample s = surface(at[i]);
      const glm::vec3 p = buoy(i).position();
      EXPECT_EQ(p.x, at[i].x) << "buoys move only up and down";
      EXPECT_EQ(p.z, at[i].z);
      EXPECT_NEAR(p.y, s.position.y, 1e-3f) << "the height, unsmoothed";
      // The up axis closes kDt of its angle to the normal, in the plane of the two.
      const glm::vec3 up = buoy(i).up();
      const float before = std::acos(std::clamp(glm::dot(upBefore[i], s.normal), -1.0f, 1.0f));
      const float after = std::acos(std::clamp(glm::dot(up, s.normal), -1.0f, 1.0f));
      EXPECT_NEAR(after, before * (1.0f - kDt), 2e-4f);
      // No turn about its own axis: the shortest rotation from world up.
      const glm::quat expected = glm::rotation(kUp, up);
      EXPECT_NEAR(std::abs(glm::dot(buoy(i).rotation(), expected)), 1.0f, 1e-5f);
    }
  }
  // The effect's emission mesh is the buoys, where they are now, in a ring of triangles.
  const auto& mesh = *group->ps->settings.shape.mesh;
  EXPECT_EQ(&mesh, group->mesh().get());
  ASSERT_EQ(mesh.vertexCount(), 3u);
  for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(mesh.positions()[i], buoy(i).position());
  EXPECT_EQ(mesh.indices(), (std::vector<uint32_t>{0, 1, 2, 1, 2, 0, 2, 0, 1}));
}

TEST_F(Buoys, SmallGroupsWrapTheirTrianglesAndAGroupOfOneChildHasNoBuoy) {
  struct Case {
    size_t buoys;
    std::vector<uint32_t> triangles;
  } cases[] = {{0, {}}, {1, {0, 0, 0}}, {2, {0, 1, 0, 1, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buoys);
    std::vector<glm::vec3> at;
    for (size_t i = 0; i < c.buoys; ++i) at.push_back({5.0f * float(i), 0.0f, 1.0f});
    build(at);
    for (int frame = 0; frame < 3; ++frame) r.runFrame(kDt);
    EXPECT_EQ(group->buoyCount(), c.buoys);
    EXPECT_EQ(group->mesh()->indices(), c.triangles);
    EXPECT_EQ(group->object().child(c.buoys)->transform().position(), glm::vec3(3, 0, -2))
        << "the last child is not a buoy";
    group->object().setActive(false);
  }
}

}  // namespace
