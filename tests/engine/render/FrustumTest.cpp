// Culling copies of a mesh by what the camera sees: a copy is left out only when it lies
// wholly outside the view, never when any part of it could show.
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Frustum.h"

using engine::render::Bounds;
using engine::render::Frustum;

namespace {

// At the origin looking down -z, 90 degrees across, from 0.5 m to 100 m.
Frustum view() {
  const glm::mat4 projection = glm::perspective(glm::radians(90.0f), 1.0f, 0.5f, 100.0f);
  return Frustum::fromViewProjection(projection * glm::mat4(1.0f));
}

TEST(Frustum, ASphereIsCulledOnlyWhenWhollyOutsideOnePlane) {
  struct Case {
    const char* name;
    glm::vec3 centre;
    float radius;
    bool seen;
  } cases[] = {
      {"ahead", {0, 0, -10}, 1, true},
      {"behind", {0, 0, 10}, 1, false},
      {"behind but reaching past the near plane", {0, 0, 0.2f}, 1, true},
      {"far to the left", {-30, 0, -10}, 1, false},
      {"astride the left edge", {-10.5f, 0, -10}, 1, true},
      {"beyond the far plane", {0, 0, -102}, 1, false},
      {"astride the far plane", {0, 0, -100.5f}, 1, true},
      {"above", {0, 20, -10}, 1, false},
  };
  const Frustum f = view();
  for (const Case& c : cases) EXPECT_EQ(f.mayContain(c.centre, c.radius), c.seen) << c.name;
}

// The matrices kept are the seen ones, in their order; a copy scaled up reaches into view from
// a place where its unscaled mesh would not.
TEST(Frustum, KeepVisibleKeepsTheSeenCopiesInOrder) {
  const Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  auto at = [](glm::vec3 p, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
  };
  std::vector<glm::mat4> copies = {at({0, 0, -5}), at({0, 0, 5}), at({-14, 0, -10}),
                                   at({-14, 0, -10}, 10.0f), at({3, 1, -20})};
  engine::render::keepVisible(copies, unit, view());
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0], at({0, 0, -5}));
  EXPECT_EQ(copies[1], at({-14, 0, -10}, 10.0f));
  EXPECT_EQ(copies[2], at({3, 1, -20}));
}

}  // namespace
