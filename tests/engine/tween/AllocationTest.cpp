// Stepping tweens must not allocate once the pool is warm: counted through the global
// allocation functions of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {
// Initialised at compile time, so allocations made before main are counted correctly, and atomic
// because any thread may allocate.
std::atomic<long> gAllocations{0};
}

// The standard array form forwards here, so it is counted too. A zero size asks for one byte,
// because malloc(0) may return null and new must not.
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
// The sized form needs replacing as well, so that memory from malloc is released by free on either
// path.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tween = engine::tween;

TEST(TweenAllocation, NoneWhileStepping) {
  engine::Runtime r;
  r.addSystem<tween::TweenSystem>();
  const float dt = 1.0f / 60.0f;
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < 50; ++i) objects.push_back(&r.createObject("o"));
  float value = 0.0f;
  auto startAll = [&] {
    for (auto* o : objects) {
      tween::moveLocal(o->transform(), {1.0f, 2.0f, 3.0f}, 0.5f).setEase(tween::Ease::OutBack);
      tween::rotateLocalAxisBy(o->transform(), engine::math::kRight, 30.0f, 0.5f)
          .setLoops(1, tween::LoopType::PingPong);
      tween::scaleTo(o->transform(), 2.0f, 0.25f).setLoops(-1, tween::LoopType::PingPong);
    }
    tween::floatTo([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
  };
  startAll();
  // 90 frames are 1.5 s, while the longest one-shot, the turn out and back, takes 1 s.
  for (int i = 0; i < 90; ++i) r.runFrame(dt);  // warm: every one-shot tween has ended
  tween::TweenSystem::of(r).killAll();
  startAll();  // reuses the freed slots

  const long before = gAllocations.load();
  // Two seconds let the one-shot tweens finish inside the counted window, so completion must not
  // allocate either.
  for (int i = 0; i < 120; ++i) r.runFrame(dt);
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_EQ(tween::TweenSystem::of(r).aliveCount(), objects.size()) << "the endless pulses";
}
