// Level loads (course layout, navigation bake, every object) and whole headless races.
#include <benchmark/benchmark.h>

#include "content/BuildList.h"
#include "content/scenes/RaceLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"

#include <cstdlib>

namespace {

// The assets live beside the game binary; benchmarks run from elsewhere in the build.
const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0) == 0;

void LoadLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  benchmark::DoNotOptimize(kAssets);
  {  // clips load once per run, not per level: keep them out of the figure
    engine::Runtime warm;
    content::registerBuildList(warm.scenes());
    warm.start(level);
  }
  for (auto _ : state) {
    engine::Runtime runtime;
    content::registerBuildList(runtime.scenes());
    runtime.start(level);
    benchmark::DoNotOptimize(runtime.rootCount());
  }
}
BENCHMARK(LoadLevel)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// One two-lap race with the good autopilot; reports game seconds per wall second.
void WholeRace(benchmark::State& state) {
  content::setAutopilot(content::PilotSkill::Good);
  double gameSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Runtime runtime;
    content::registerBuildList(runtime.scenes());
    runtime.start(2);
    state.ResumeTiming();
    for (int i = 0; i < 95 * 60; ++i) runtime.runFrame(1.0f / 60.0f);
    gameSeconds += runtime.time().time;
  }
  state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(WholeRace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
