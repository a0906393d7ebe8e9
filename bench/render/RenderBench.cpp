// Frame time at 1280x720 under whatever GL the machine has (software GL on CI): the sea,
// five craft-sized meshes, a spray particle system and an overlay call standing in for the
// HUD. The same scene without the sea gives the sea's share of the frame.
//   bench_render --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>

#include "bench/support/HiddenGlWindow.h"
#include "engine/app/Window.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/water/Water.h"

using namespace engine;
using namespace engine::render;

namespace {

// Times whole frames, simulation and drawing together, and reports them through the benchmark's
// manual timer. BM_Frame opens the window first, since the renderer needs its GL context to
// attach, then fills the runtime with the scene built here and runs a few untimed frames before
// measuring. The benchmark argument only decides whether the sea object is added, so the two runs
// differ in nothing else.
void buildScene(Runtime& runtime, bool withSea) {
  auto& cam = runtime.createObject("camera");
  cam.addComponent<Camera>();
  cam.transform().setPosition({0.0f, 3.0f, -8.0f});
  cam.transform().setRotation(math::fromEuler(10.0f, 0.0f, 0.0f));
  if (withSea) runtime.createObject("sea").addComponent<WaterSystem::Water>();
  const uint32_t colors[] = {0xff7a1a, 0xe63946, 0x2a9d8f, 0x8e5cd9, 0xf4c430};
  for (int i = 0; i < 5; ++i) {
    auto& craft = runtime.createObject("craft");
    // Five craft 4 units apart, x from -8 to 8, in two staggered rows: even i at z = 6, odd i at z
    // = 11.
    craft.transform().setPosition({float(i - 2) * 4.0f, 0.4f, 6.0f + float(i % 2) * 5.0f});
    craft.transform().setLocalScale({1.2f, 0.8f, 3.0f});
    auto material = std::make_shared<Material>("Lit");
    material->setColor(props::Color, hexColor(colors[i]));
    craft.addComponent<MeshRenderer>(primitives::box(), material);
  }
  auto& spray = runtime.createObject("spray");
  spray.transform().setPosition({0.0f, 0.5f, 6.0f});
  auto& ps = spray.addComponent<ParticleSystem>();
  // With lives of 0.6 to 1.0 s, 200 a second settles at between 120 and 200 live particles.
  ps.settings.rateOverTime = 200.0f;
  ps.settings.startLifetime = RandomRange(0.6f, 1.0f);
  ps.settings.startSpeed = RandomRange(2.0f, 5.0f);
  ps.settings.startSize = RandomRange(0.2f, 0.5f);
  ps.settings.gravityModifier = 1.0f;
  ps.settings.simulationSpace = SimulationSpace::World;
  ps.settings.colorOverLifetime = Gradient({1, 1, 1, 0.9f}, {1, 1, 1, 0.0f});
}

void BM_Frame(benchmark::State& state) {
  std::string error;
  // Declared before the runtime, so it is destroyed after it and the GL context outlasts the
  // renderer.
  auto window = bench::openHiddenGlWindow(error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Runtime runtime;
  auto& renderer = runtime.addSystem<Renderer>();
  if (!renderer.attachGpu(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const glm::ivec2 size = window->drawableSize();
  renderer.setDrawableSize(size.x, size.y);
  int overlayCalls = 0;
  renderer.addOverlay([&](const OverlayContext&) { ++overlayCalls; });
  buildScene(runtime, state.range(0) != 0);
  for (int i = 0; i < 10; ++i) runtime.runFrame(1.0f / 60.0f);  // uploads, shader builds
  // Drains the warm-up work still queued in GL, which the first timed frame would otherwise pay
  // for.
  glFinish();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    runtime.runFrame(1.0f / 60.0f);
    glFinish();  // software GL works asynchronously: count the whole frame
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Both counters describe the last frame drawn, not an average over the run.
  state.counters["triangles"] = double(renderer.lastFrameStats().triangles);
  state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
  renderer.releaseGpu();
  // An overlay that was never called would mean the frames were timed without that step, so the
  // result becomes an error.
  if (overlayCalls == 0) state.SkipWithError("the overlay hook never ran");
}

BENCHMARK(BM_Frame)
    ->ArgName("sea")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
