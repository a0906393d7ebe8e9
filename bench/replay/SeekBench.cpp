// Seeking in a replay: the race started again from the replay's start and played, not drawn,
// up to the time sought. Run: build/release/bench/replay/bench_replay
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "content/BuildList.h"
#include "content/replay/ReplayRecorder.h"
#include "content/replay/ReplayViewer.h"
#include "content/scenes/RaceLevel.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {

// The assets live beside the game binary; benchmarks run from elsewhere in the build.
const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0) == 0;

void addSettings(engine::Runtime& r) {
  r.addSystem<content::SettingsModel>(content::GameSettings{}, content::SettingsOverlay{}, "Low",
                                      std::filesystem::path());
}

// Two minutes of a race with the random pilot, recorded once.
const content::Replay& race() {
  static const content::Replay recorded = [] {
    content::Replay out;
    engine::seedGlobalRandom(7);
    content::setAutopilot(content::PilotSkill::Random);
    engine::Runtime r;
    addSettings(r);
    auto& recorder = r.addSystem<content::ReplayRecorder>(
        r, content::ReplayRecorder::Setup{"bench", 7, "random"},
        [&out](const content::Replay& replay) { out = replay; });
    content::registerBuildList(r.scenes());
    r.setPresenting(false);
    r.start(2);
    for (int i = 0; i < 120 * 60; ++i) r.runFrame(1.0f / 60.0f);
    recorder.finish();
    r.shutdown();
    content::setAutopilot(std::nullopt);
    return out;
  }();
  return recorded;
}

// A viewer some way into the race seeks back to `seconds`: the level built again and that
// much of the race played without drawing.
void SeekBack(benchmark::State& state) {
  benchmark::DoNotOptimize(kAssets);
  const double seconds = static_cast<double>(state.range(0));
  const content::Replay& replay = race();
  engine::Runtime r;
  addSettings(r);
  content::registerBuildList(r.scenes());
  content::startReplay(r, replay);
  auto& viewer = content::ReplayViewer::attach(r, replay);
  float step = 0.0f;
  for (auto _ : state) {
    state.PauseTiming();
    viewer.seek(110.0);
    r.frameSource()(1.0f / 60.0f, step);
    r.runFrame(step);
    state.ResumeTiming();
    viewer.seek(seconds);
    r.frameSource()(1.0f / 60.0f, step);
    benchmark::DoNotOptimize(viewer.framesPlayed());
    state.PauseTiming();
    r.runFrame(step);
    state.ResumeTiming();
  }
  r.shutdown();
}
BENCHMARK(SeekBack)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
