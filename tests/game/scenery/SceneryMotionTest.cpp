// Two small scenery movers: GenericRotation turns at its rate about its local axes, and
// MeshInstanceRenderer draws one instance per placeholder, taken once unless it is moving.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/scenery/GenericRotation.h"
#include "game/scenery/MeshInstanceRenderer.h"

namespace {

// A power of two, so the step is exact in binary and 64 of them make one second with no rounding
// error.
constexpr float kDt = 1.0f / 64.0f;

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// doubling. The absolute value is needed because q and -q are the same turn; the cap at 1 keeps a
// rounding excess from making acos return NaN.
float angleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(GenericRotation, TurnsAQuarterTurnASecondAboutItsLocalYAndKeepsGoingPastIt) {
  engine::Runtime r;
  auto& parent = r.createObject("Parent");
  // With the parent tilted, a turn about the world's Y would give another local rotation than the
  // one expected below.
  parent.transform().setRotation(engine::math::fromEuler(30.0f, 0.0f, 0.0f));
  auto& o = r.createObject("Spinner", &parent);
  const glm::quat start = engine::math::fromEuler(0.0f, 10.0f, 0.0f);
  o.transform().setLocalRotation(start);
  o.addComponent<GenericRotation>().rotationVector = {0.0f, 90.0f, 0.0f};
  for (int second = 1; second <= 5; ++second) {
    SCOPED_TRACE(second);
    for (int i = 0; i < 64; ++i) r.runFrame(kDt);
    // Measured from the start each second, so drift would add up and show. The fourth second gives
    // 370 degrees, the same pose as 10, and the fifth goes on to 460.
    const glm::quat expected =
        engine::math::fromEuler(0.0f, 10.0f + 90.0f * float(second), 0.0f);
    EXPECT_LT(angleBetween(o.transform().localRotation(), expected), 0.01f);
  }
}

// The rate adds to the object's own angles: a turn something else gives it between frames is
// kept and the spin goes on from there; a pitch spin goes on past 90 degrees, where the
// angles read back from a rotation fold.
TEST(GenericRotation, AddsToTheObjectsAnglesAndSpinsPastAQuarterPitch) {
  engine::Runtime r;
  auto& o = r.createObject("Spinner");
  auto& spin = o.addComponent<GenericRotation>();
  spin.rotationVector = {45.0f, 0.0f, 0.0f};
  for (int i = 0; i < 64 * 3; ++i) r.runFrame(kDt);  // 135 degrees of pitch
  EXPECT_LT(angleBetween(o.transform().localRotation(), engine::math::fromEuler(135.0f, 0, 0)),
            0.01f);
  spin.rotationVector = {0.0f, 90.0f, 0.0f};
  o.transform().setLocalRotation(engine::math::fromEuler(0.0f, 0.0f, 20.0f));  // turned by another
  for (int i = 0; i < 64; ++i) r.runFrame(kDt);
  EXPECT_LT(angleBetween(o.transform().localRotation(), engine::math::fromEuler(0.0f, 90.0f, 20.0f)),
            0.05f);
}

struct Instances : ::testing::Test {
  engine::Runtime r;
  Utilities::MeshInstanceRenderer* renderer = nullptr;
  engine::SceneObject* group = nullptr;

  void build(bool moving) {
    engine::Runtime::BuildScope scope(r);
    group = &r.createObject("Rocks");
    group->transform().setPosition({100.0f, 0.0f, 0.0f});
    group->transform().setLocalScale(glm::vec3(4.0f));  // not passed on to the instances
    for (int i = 0; i < 3; ++i) {
      auto& p = r.createObject("Rock", group);
      // The group's scale does stretch these offsets: rock 1 stands at world (104, 0, 8).
      p.transform().setLocalPosition({float(i), 0.0f, 2.0f});
      p.transform().setLocalRotation(engine::math::fromEuler(0.0f, 30.0f * float(i), 0.0f));
      p.transform().setLocalScale(glm::vec3(1.0f + float(i)));
    }
    renderer = &group->addComponent<Utilities::MeshInstanceRenderer>();
    renderer->isMoving = moving;
    renderer->renderMesh = std::make_shared<engine::render::Mesh>();
    renderer->materials = {std::make_shared<engine::render::Material>("Lit"),
                           std::make_shared<engine::render::Material>("Unlit")};
  }
  // What the engine draws: the instanced renderer's world matrices.
  std::vector<glm::mat4> drawn() const {
    // Needs a frame run first: build() adds no instanced renderer itself, and the pointer is used
    // unchecked here.
    std::vector<glm::mat4> out;
    group->getComponent<engine::render::InstancedMeshRenderer>()->worldMatrices(out);
    return out;
  }
  // World position and rotation but local scale: rock 1 is drawn at scale 2, not 8.
  static glm::mat4 placement(const engine::Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::toMat4(t.rotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
  }
};

void expectMatrixNear(const glm::mat4& a, const glm::mat4& b) {
  // glm indexes the column first, so a failure prints column, then row.
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[c][k], b[c][k], 1e-4f) << c << "," << k;
}

TEST_F(Instances, OneDrawOfEveryPlaceholderWithItsWorldPlaceAndLocalScale) {
  build(false);
  r.runFrame(kDt);
  const auto* draw = group->getComponent<engine::render::InstancedMeshRenderer>();
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->material, renderer->materials[0]) << "only the first material";
  EXPECT_EQ(draw->mesh, renderer->renderMesh);
  const std::vector<glm::mat4> m = drawn();
  ASSERT_EQ(m.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const engine::Transform& t = group->child(i)->transform();
    expectMatrixNear(m[i], placement(t));
    // The first column's length is the instance's x scale: 1, 2, 3, where the group's scale passed
    // on would give 4, 8, 12.
    EXPECT_NEAR(glm::length(glm::vec3(m[i][0])), 1.0f + float(i), 1e-4f);
  }

  // Not moving: a placeholder moved later keeps its instance where it was, and so does the
  // group's own move.
  const std::vector<glm::mat4> before = m;
  // Followed, the two moves together would take rock 1 from (104, 0, 8) to (180, 12, 7).
  group->child(1)->transform().setLocalPosition({50.0f, 3.0f, 0.0f});
  group->transform().setPosition({-20.0f, 0.0f, 7.0f});
  r.runFrame(kDt);
  const std::vector<glm::mat4> after = drawn();
  for (size_t i = 0; i < 3; ++i) expectMatrixNear(after[i], before[i]);
}

TEST_F(Instances, MovingInstancesFollowTheirPlaceholdersEveryFrame) {
  build(true);
  r.runFrame(kDt);
  // Moved only after a first frame has drawn it at (108, 0, 8), so a match at (76, 4, 0) proves
  // the placeholder was read again.
  group->child(2)->transform().setLocalPosition({-6.0f, 1.0f, 0.0f});
  r.runFrame(kDt);
  expectMatrixNear(drawn()[2], placement(group->child(2)->transform()));
}

}  // namespace
