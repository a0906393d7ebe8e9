// The real level-2 race played headless, as `wakerider --headless --level 2 --seed 1
// --autopilot --mute` plays it: no window, no sound, 1/60 s of game time per frame, until 2 s
// after the level's result. Counters:
//   sim_per_wall   simulated seconds per wall second of the frame loop (load not included)
//   race_s         game seconds the race took
//   load_ms        the level load of that iteration (the first one also bakes navigation
//                  from nothing; later ones may reuse what the process kept)
//   first_load_ms  the first level load of the process
//   peak_MiB       the process's peak resident memory so far (VmHWM)
//   bench_race_headless --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and on two cores: taskset -c 0,1 bench_race_headless ...
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "content/BuildList.h"
#include "content/scenes/RaceLevel.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"

namespace {

// The assets live beside the game binary; benchmarks run from elsewhere in the build.
const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0) == 0;

constexpr int kLevel = 2;
constexpr uint32_t kSeed = 1;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr double kAfterResultSeconds = 2.0;  // [Units: s] the headless game runs on this long
constexpr double kGiveUpSeconds = 900.0;     // [Units: s] of game time: a race that never ends

using Clock = std::chrono::steady_clock;

double peakMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  return 0.0;
}

// Notes the game time of the level's result.
class ResultWatch : public Managers::EventObserver {
 public:
  explicit ResultWatch(engine::Runtime& runtime) : runtime_(runtime) {
    Managers::EventManager::setObserver(runtime_, this);
  }
  ~ResultWatch() override { Managers::EventManager::setObserver(runtime_, nullptr); }
  ResultWatch(const ResultWatch&) = delete;
  ResultWatch& operator=(const ResultWatch&) = delete;

  void onEventRaised(std::string_view event, const Managers::EventPayload&) override {
    if (event == "ONLevelEnd" && resultAt_ < 0.0) resultAt_ = runtime_.time().time;
  }
  bool over() const {
    const double now = runtime_.time().time;
    return (resultAt_ >= 0.0 && now >= resultAt_ + kAfterResultSeconds) || now > kGiveUpSeconds;
  }
  bool ended() const { return resultAt_ >= 0.0; }

 private:
  engine::Runtime& runtime_;
  double resultAt_ = -1.0;
};

void HeadlessRace(benchmark::State& state) {
  benchmark::DoNotOptimize(kAssets);
  static double firstLoadMs = -1.0;
  double simSeconds = 0.0, loopSeconds = 0.0, loadMs = 0.0;
  for (auto _ : state) {
    engine::Runtime runtime;
    content::registerBuildList(runtime.scenes());
    runtime.addSystem<engine::audio::AudioSystem>(
        engine::audio::AudioDevice::open(engine::audio::AudioOptions::mute()));
    runtime.setPresenting(false);  // as headless runs do
    content::setAutopilot(content::PilotSkill::Good);
    engine::seedGlobalRandom(kSeed);
    ResultWatch watch(runtime);

    const auto t0 = Clock::now();
    runtime.start(kLevel);
    const auto t1 = Clock::now();
    do {
      runtime.runFrame(kFrameTime);
    } while (!watch.over() && !runtime.quitRequested());
    const auto t2 = Clock::now();
    if (!watch.ended()) {
      state.SkipWithError("the race gave no result");
      return;
    }
    const double load = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (firstLoadMs < 0.0) firstLoadMs = load;
    loadMs += load;
    loopSeconds += std::chrono::duration<double>(t2 - t1).count();
    simSeconds += runtime.time().time;
    state.PauseTiming();
    runtime.shutdown();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["sim_per_wall"] = simSeconds / loopSeconds;
  state.counters["race_s"] = simSeconds / n;
  state.counters["load_ms"] = loadMs / n;
  state.counters["first_load_ms"] = firstLoadMs;
  state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(HeadlessRace)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
