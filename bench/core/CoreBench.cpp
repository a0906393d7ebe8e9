// Runtime core costs: event delivery, the per-frame walk over components, routines.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"

namespace {

// Overrides nothing, so a frame over a thousand of these shows what the runtime's own walk costs,
// with no component work mixed in.
class Idle : public engine::Component {};

class Listener : public engine::Component {
 public:
  int heard = 0;
  // The benchmark raises the event with true, so each delivery adds one and the handler has a
  // result that can be read back.
  void ONNitrousActivate(bool on) { heard += on ? 1 : 0; }
};

class Waiter : public engine::Component {
 public:
  engine::Routine everyFrame() {
    // The loop has no exit, so a started routine is still waiting after every frame and the number
    // to resume stays constant.
    for (;;) co_await engine::nextFrame();
  }
};

void RaiseEventTwentySubscribers(benchmark::State& state) {
  engine::Runtime runtime;
  auto* hub = Managers::EventManager::Instance();
  std::vector<Listener*> listeners;
  for (int i = 0; i < 20; ++i) {
    auto& l = runtime.createObject("l").addComponent<Listener>();
    hub->ONNitrousActivate.subscribe(&l, &Listener::ONNitrousActivate);
    listeners.push_back(&l);
  }
  for (auto _ : state) hub->OnONNitrousActivate(true);
  benchmark::DoNotOptimize(listeners[0]->heard);
}
BENCHMARK(RaiseEventTwentySubscribers);

void FrameOfThousandIdleComponents(benchmark::State& state) {
  engine::Runtime runtime;
  for (int i = 0; i < 1000; ++i) runtime.createObject("idle").addComponent<Idle>();
  // One frame runs untimed, which keeps any first-frame work out of the figure.
  runtime.runFrame(1.0f / 60.0f);
  for (auto _ : state) runtime.runFrame(1.0f / 60.0f);
}
BENCHMARK(FrameOfThousandIdleComponents);

void StartThousandRoutines(benchmark::State& state) {
  for (auto _ : state) {
    // Built and destroyed inside the timed loop, so the figure also covers the runtime's setup and
    // the teardown of a thousand unfinished routines.
    engine::Runtime runtime;
    auto& w = runtime.createObject("w").addComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) w.startRoutine(w.everyFrame());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(StartThousandRoutines);

void ResumeThousandRoutines(benchmark::State& state) {
  engine::Runtime runtime;
  auto& w = runtime.createObject("w").addComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) w.startRoutine(w.everyFrame());
  for (auto _ : state) runtime.runFrame(1.0f / 60.0f);  // one frame resumes all 1,000
}
BENCHMARK(ResumeThousandRoutines);

}  // namespace
