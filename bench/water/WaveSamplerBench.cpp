// The wave sampler's frame: 100,000 points answered on the worker threads (all of them, and
// two), the same batch on one thread, and the wave model's scalar call in a loop, over one
// race sea (long swell, shorter chop: eight waves, 36 m down to about 10 m). Also the whole
// sampler step as a frame sees it: register, schedule, complete, for a race's few hundred points
// (inline) and for the 100,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/jobs/JobSystem.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/WaveBatch.h"

namespace {

using namespace WaterSystem;

constexpr size_t kPoints = 100000;
constexpr float kTime = 73.25f;
const glm::vec2 kView(30.0f, -45.0f);

std::vector<GerstnerWave> raceSea() {
  Data::BasicWaves basic(0.65f, 35.0f, 36.0f);
  basic.numWaves = 8;
  return WaveModel::generate(basic, 3234);
}

// Points over a 400 m square around the camera, as props, rafts and buoys would spread.
std::vector<glm::vec3> spread() {
  std::vector<glm::vec3> points(kPoints);
  for (size_t i = 0; i < kPoints; ++i) {
    const float u = float(i % 317) / 317.0f, v = float(i / 317) / float(kPoints / 317 + 1);
    points[i] = {kView.x - 200.0f + 400.0f * u, 0.0f, kView.y - 200.0f + 400.0f * v};
  }
  return points;
}

WaveBatch::Points batchOf(const std::vector<glm::vec3>& points) {
  WaveBatch::Points b;
  b.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) b.x[i] = points[i].x, b.z[i] = points[i].z;
  b.pad();
  return b;
}

void BM_BatchOnWorkers(benchmark::State& state) {
  engine::jobs::limitWorkers(int(state.range(0)));
  const std::vector<GerstnerWave> waves = raceSea();
  const WaveBatch batch(waves);
  WaveBatch::Points points = batchOf(spread());
  for (auto _ : state) {
    batch.evaluateParallel(points, kTime, kView);
    benchmark::DoNotOptimize(points.y.data());
  }
  engine::jobs::limitWorkers(0);
  state.counters["workers"] = double(state.range(0) ? state.range(0) : engine::jobs::workerCount());
  state.SetItemsProcessed(int64_t(state.iterations() * kPoints));
}
// 0: every worker.
BENCHMARK(BM_BatchOnWorkers)->Arg(0)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BatchOneThread(benchmark::State& state) {
  const std::vector<GerstnerWave> waves = raceSea();
  const WaveBatch batch(waves);
  WaveBatch::Points points = batchOf(spread());
  for (auto _ : state) {
    batch.evaluate(points, kTime, kView);
    benchmark::DoNotOptimize(points.y.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations() * kPoints));
}
BENCHMARK(BM_BatchOneThread)->Unit(benchmark::kMicrosecond);

void BM_ScalarLoop(benchmark::State& state) {
  const std::vector<GerstnerWave> waves = raceSea();
  const std::vector<glm::vec3> points = spread();
  std::vector<SurfaceSample> out(points.size());
  for (auto _ : state) {
    for (size_t i = 0; i < points.size(); ++i)
      out[i] = WaveModel::surfaceAt(waves, {points[i].x, points[i].z}, kTime, kView);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations() * kPoints));
}
BENCHMARK(BM_ScalarLoop)->Unit(benchmark::kMicrosecond);

// One key with every point: what the main thread spends registering and reading (the copy in,
// the wait, the copy out) with the computation in between. Args: workers (0 every one), points
// (232: a race's props, buoys and guide line, which run inline).
void BM_SamplerFrame(benchmark::State& state) {
  engine::jobs::limitWorkers(int(state.range(0)));
  engine::Runtime runtime;
  const std::vector<GerstnerWave> waves = raceSea();
  GerstnerWavesJobs::Init(runtime, waves);
  std::vector<glm::vec3> points = spread();
  points.resize(size_t(state.range(1)));
  std::vector<glm::vec3> pos(points.size()), norm(points.size());
  for (auto _ : state) {
    GerstnerWavesJobs::UpdateSamplePoints(points, 1);
    GerstnerWavesJobs::GetData(1, pos, norm);
    GerstnerWavesJobs::ScheduleFrame(runtime, kTime, kView);
    GerstnerWavesJobs::Complete(runtime);
    benchmark::DoNotOptimize(pos.data());
  }
  engine::jobs::limitWorkers(0);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}
BENCHMARK(BM_SamplerFrame)
    ->Args({0, 232})
    ->Args({0, int64_t(kPoints)})
    ->Args({2, int64_t(kPoints)})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
