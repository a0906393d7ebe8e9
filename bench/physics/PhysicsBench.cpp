// One fixed physics step of a race-sized scene: five kinematic craft running laps of a
// 600 m course lined with 200 triggers (gates across the course and pickups on it).
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Every heap allocation, ours and the library's, so the step can show it makes none.
namespace {
long gAllocations = 0;
void* countedAlloc(size_t size) {
  ++gAllocations;
  return std::malloc(size);
}
void countedFree(void* p) {
  std::free(p);
}
}  // namespace

// Replacing the global pair with malloc/free is the point here; GCC cannot tell.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  if (void* p = countedAlloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  countedFree(p);
}
void operator delete(void* p, size_t) noexcept {
  countedFree(p);
}

namespace {

constexpr float kRadius = 95.0f;  // [Units: m] a circle of about 600 m
constexpr float kStep = 0.02f;

class CountingProbe : public engine::Component {
 public:
  int events = 0;

 protected:
  void onTriggerEnter(engine::Collider&) override { ++events; }
  void onTriggerStay(engine::Collider&) override { ++events; }
  void onTriggerExit(engine::Collider&) override { ++events; }
};

struct RaceScene {
  // `walls` still boxes line both sides of the course, as the course builder's side walls do.
  explicit RaceScene(int triggers, int walls = 0) {
    runtime.time().fixedDeltaTime = kStep;
    world = &runtime.addSystem<engine::PhysicsWorld>();
    for (int i = 0; i < triggers; ++i) {
      const float a =
          engine::math::kPi * 2.0f * static_cast<float>(i) / static_cast<float>(triggers);
      const glm::vec3 at(kRadius * std::sin(a), 0.0f, kRadius * std::cos(a));
      engine::SceneObject& o = runtime.createObject("Trigger");
      o.transform().setPositionAndRotation(
          at, engine::math::fromEuler(0, a * engine::math::kRad2Deg + 90.0f, 0));
      if (i % 2 == 0) {
        auto& gate = o.addComponent<engine::BoxCollider>();
        gate.setSize({20.0f, 6.0f, 0.5f});
        gate.setTrigger(true);
      } else {
        auto& pickup = o.addComponent<engine::SphereCollider>();
        pickup.setRadius(1.0f);
        pickup.setTrigger(true);
      }
      o.addComponent<CountingProbe>();
    }
    for (int i = 0; i < walls; ++i) {
      const float a =
          engine::math::kPi * 4.0f * static_cast<float>(i / 2) / static_cast<float>(walls);
      const float r = kRadius + (i % 2 == 0 ? -12.0f : 12.0f);
      engine::SceneObject& o = runtime.createObject("Wall");
      o.transform().setPositionAndRotation(
          {r * std::sin(a), 0.0f, r * std::cos(a)},
          engine::math::fromEuler(0, a * engine::math::kRad2Deg + 90.0f, 0));
      o.addComponent<engine::BoxCollider>().setSize(
          {0.5f, 2.0f, 2.0f * kRadius * 4.0f * 3.2f / walls});
    }
    for (int i = 0; i < 5; ++i) {
      engine::SceneObject& craft = runtime.createObject("Craft");
      craft.addComponent<engine::BoxCollider>().setSize({1.0f, 0.6f, 2.5f});
      craft.addComponent<engine::Rigidbody>().setKinematic(true);
      probes.push_back(&craft.addComponent<CountingProbe>());
      crafts.push_back(&craft);
    }
    place();
  }

  // Each craft runs its own lane at about 30 m/s.
  void place() {
    for (size_t i = 0; i < crafts.size(); ++i) {
      const float lane = kRadius - 6.0f + 3.0f * static_cast<float>(i);
      const float a = angle * (1.0f + 0.02f * static_cast<float>(i));
      crafts[i]->transform().setPositionAndRotation(
          {lane * std::sin(a), 0.0f, lane * std::cos(a)},
          engine::math::fromEuler(0, a * engine::math::kRad2Deg + 90.0f, 0));
    }
    angle += 30.0f * kStep / kRadius;
  }

  void fixedStep() {
    place();
    world->onPhase(engine::FramePhase::PhysicsStep, runtime);
    world->onPhase(engine::FramePhase::PhysicsCallbacks, runtime);
  }

  engine::Runtime runtime;
  engine::PhysicsWorld* world = nullptr;
  std::vector<engine::SceneObject*> crafts;
  std::vector<CountingProbe*> probes;
  float angle = 0.0f;
};

void BM_FixedStep_5Kinematic_Triggers(benchmark::State& state) {
  btAlignedAllocSetCustom(countedAlloc, countedFree);
  RaceScene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 2000; ++i) scene.fixedStep();  // warm up pools and pair lists
  const long allocationsBefore = gAllocations;
  for (auto _ : state) scene.fixedStep();
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(gAllocations - allocationsBefore), benchmark::Counter::kAvgIterations);
  int events = 0;
  for (auto* p : scene.probes) events += p->events;
  state.counters["craftEvents"] = benchmark::Counter(events, benchmark::Counter::kAvgIterations);
  state.counters["pairs"] = static_cast<double>(scene.world->activePairCount());
}
BENCHMARK(BM_FixedStep_5Kinematic_Triggers)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same step as the frame loop drives it (one fixed step per frame, no other components).
void BM_Frame_5Kinematic_200Triggers(benchmark::State& state) {
  RaceScene scene(200);
  for (int i = 0; i < 200; ++i) {
    scene.place();
    scene.runtime.runFrame(kStep);
  }
  for (auto _ : state) {
    scene.place();
    scene.runtime.runFrame(kStep);
  }
}
BENCHMARK(BM_Frame_5Kinematic_200Triggers)->Unit(benchmark::kMicrosecond);

void BM_Raycast_200Triggers(benchmark::State& state) {
  RaceScene scene(200);
  scene.fixedStep();
  engine::RaycastHit hit;
  float a = 0.0f;
  for (auto _ : state) {
    a += 0.01f;
    benchmark::DoNotOptimize(scene.world->raycast({0, 0, 0}, {std::sin(a), 0, std::cos(a)}, 200.0f,
                                                  hit, engine::kAllLayers,
                                                  engine::QueryTriggers::Collide));
  }
}
BENCHMARK(BM_Raycast_200Triggers)->Unit(benchmark::kMicrosecond);

// A race frame's physics: one fixed step and each craft's forward ray, with the course lined
// by still walls. What the walls cost when none of them moves.
void BM_Frame_5Kinematic_200Triggers_Walls_Rays(benchmark::State& state) {
  RaceScene scene(200, static_cast<int>(state.range(0)));
  engine::RaycastHit hit;
  const auto frame = [&] {
    scene.place();
    scene.runtime.runFrame(kStep);
    for (engine::SceneObject* craft : scene.crafts)
      benchmark::DoNotOptimize(scene.world->raycast(craft->transform().position(),
                                                    craft->transform().forward(), 30.0f, hit));
  };
  for (int i = 0; i < 200; ++i) frame();
  for (auto _ : state) frame();
  state.counters["colliders"] = static_cast<double>(scene.world->colliderCount());
}
BENCHMARK(BM_Frame_5Kinematic_200Triggers_Walls_Rays)
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
