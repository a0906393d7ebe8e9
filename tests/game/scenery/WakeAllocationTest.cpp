// A running wake allocates nothing: counted through the global allocation functions of this
// test program, over whole frames of a runtime that holds a craft going round and its wakes.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"
#include "game/scenery/BoatWakeGenerator.h"
#include "game/scenery/WakeGenerator.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// Round a 40 m circle at 30 m/s, a fast craft's whole lifetime of points on each line.
class Circling : public engine::Component {
 protected:
  void onUpdate() override {
    angle_ += 30.0f / 40.0f * time().deltaTime;
    transform().setPositionAndRotation({40.0f * std::cos(angle_), 0.0f, 40.0f * std::sin(angle_)},
                                       glm::angleAxis(-angle_, glm::vec3(0.0f, 1.0f, 0.0f)));
  }

 private:
  float angle_ = 0.0f;
};

engine::SceneObject& line(engine::Runtime& r) {
  auto& o = r.createObject("WakeLine");
  o.addComponent<engine::render::LineRenderer>();
  return o;
}

TEST(WakeAllocation, NoneOnceTheLinesAreFull) {
  engine::Runtime r;
  {
    engine::Runtime::BuildScope scope(r);
    auto& craft = r.createObject("Craft");
    craft.addComponent<Circling>();
    auto& first = craft.addComponent<Skerry::WakeGenerator>();
    first.wakes.resize(1);
    first.wakes[0].origin = {0.4f, 0.0f, -1.2f};
    first.wakePrefab = line;
    auto& boat = craft.addComponent<Skerry::Boat::WakeGenerator>();
    boat._wakes.resize(2);
    boat._wakePrefab = line;
  }
  const float dt = 1.0f / 60.0f;
  for (int frame = 0; frame < 600; ++frame) r.runFrame(dt);  // 10 s: past the 5 s lifetime
  const long before = gAllocations.load();
  for (int frame = 0; frame < 600; ++frame) r.runFrame(dt);
  EXPECT_EQ(gAllocations.load() - before, 0);
  std::vector<engine::render::LineRenderer*> lines;
  r.findComponents(lines);
  ASSERT_EQ(lines.size(), 6u);
  for (auto* l : lines) EXPECT_GT(l->points.size(), 120u);  // a point every 0.5 to 1 m
}

}  // namespace
