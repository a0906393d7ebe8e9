// What the water feature costs a 1280x720 frame under whatever GL the machine has (software
// GL on CI): a sea floor 1.5 m under the water, shallow everywhere on the depth map (the
// worst case: every pixel below the horizon gets the caustics), five craft-sized meshes.
//   variant 0  the scene alone
//   variant 1  with the feature, caustics off (the water effects map only: Low)
//   variant 2  with the caustics
//   variant 3  with the caustics and a half-resolution planar reflection (High)
// And the real level-2 race frozen at 15 s (good autopilot, seed 1) at the process's quality
// level, drawn whole (scene, sky, post-processing; no HUD) with the caustics and the sea's
// planar reflection on or off: `caustics` and `reflection` 1 is as the level draws them.
//   bench_caustics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>

#include "bench/support/HiddenGlWindow.h"
#include "content/BuildList.h"
#include "content/scenes/RaceLevel.h"
#include "content/water/CausticTexture.h"
#include "content/water/CausticsShader.h"
#include "engine/app/Window.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/RenderFeatureHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/water/WaterSystemFeature.h"

using namespace engine;
using namespace engine::render;

namespace {

// The assets live beside the game binary; benchmarks run from elsewhere in the build.
const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0) == 0;

void buildScene(Runtime& runtime) {
  auto& cam = runtime.createObject("camera");
  cam.addComponent<Camera>();
  cam.transform().setPosition({0.0f, 3.0f, -8.0f});
  cam.transform().setRotation(math::fromEuler(10.0f, 0.0f, 0.0f));
  auto& floor = runtime.createObject("floor");
  floor.transform().setPosition({0.0f, -2.0f, 200.0f});
  floor.transform().setLocalScale({1000.0f, 1.0f, 1000.0f});
  auto sand = std::make_shared<Material>("Lit");
  sand->setColor(props::Color, hexColor(0xf2d7a0));
  floor.addComponent<MeshRenderer>(primitives::box(), sand);
  const uint32_t colors[] = {0xff7a1a, 0xe63946, 0x2a9d8f, 0x8e5cd9, 0xf4c430};
  for (int i = 0; i < 5; ++i) {
    auto& craft = runtime.createObject("craft");
    craft.transform().setPosition({float(i - 2) * 4.0f, 0.4f, 6.0f + float(i % 2) * 5.0f});
    craft.transform().setLocalScale({1.2f, 0.8f, 3.0f});
    auto material = std::make_shared<Material>("Lit");
    material->setColor(props::Color, hexColor(colors[i]));
    craft.addComponent<MeshRenderer>(primitives::box(), material);
  }
}

void BM_WaterFeatureFrame(benchmark::State& state) {
  std::string error;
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
  buildScene(runtime);
  const int variant = int(state.range(0));
  const uint8_t shallow = 255 / 40;  // 1 m
  renderer.setGlobalTexture(
      propertyId("_WaterDepthMap"),
      std::make_shared<Texture>(1, 1, std::vector<uint8_t>{shallow, 0, 0, 255}));
  renderer.setGlobalVector(propertyId("_WaterDepthRect"), {-1000.0f, -1000.0f, 2000.0f, 2000.0f});
  if (variant >= 1) {
    content::registerCausticsShader();
    auto feature = std::make_shared<WaterSystem::WaterSystemFeature>();
    feature->causticTexture = content::loadCausticTexture(WR_ASSET_DIR);
    feature->caustics = variant >= 2;
    renderer.pipeline().addFeature(feature);
  }
  if (variant >= 3) runtime.createObject("mirror").addComponent<PlanarReflection>();
  for (int i = 0; i < 10; ++i) runtime.runFrame(1.0f / 60.0f);  // uploads, shader builds
  glFinish();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    runtime.runFrame(1.0f / 60.0f);
    glFinish();  // software GL works asynchronously: count the whole frame
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
  renderer.releaseGpu();
}

BENCHMARK(BM_WaterFeatureFrame)
    ->ArgName("variant")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

using Clock = std::chrono::steady_clock;

void BM_RaceFrame(benchmark::State& state) {
  benchmark::DoNotOptimize(kAssets);
  std::string error;
  auto window = bench::openHiddenGlWindow(error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Runtime runtime;
  content::registerBuildList(runtime.scenes());
  content::setAutopilot(content::PilotSkill::Good);
  seedGlobalRandom(1);
  runtime.start(2);
  auto& renderer = runtime.addSystem<Renderer>();  // as the windowed game: after the start
  while (runtime.time().time + 1e-9 < 15.0) runtime.runFrame(1.0f / 60.0f);
  if (!renderer.attachGpu(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const glm::ivec2 size = window->drawableSize();
  renderer.setDrawableSize(size.x, size.y);
  auto* host = runtime.findComponent<RenderFeatureHost>();
  auto* feature =
      host ? dynamic_cast<WaterSystem::WaterSystemFeature*>(host->feature().get()) : nullptr;
  if (!feature) {
    state.SkipWithError("the race has no water feature");
    return;
  }
  feature->caustics = state.range(0) != 0;
  PlanarReflection* mirror = PlanarReflection::find(runtime);
  if (mirror) mirror->setEnabled(state.range(1) != 0);
  // Timing a pass inside the frame (glFinish around it) would split software GL's work on
  // the camera's target in two and count the reload of its tiles: the cost of each piece is
  // the difference between whole frames instead.
  for (int i = 0; i < 10; ++i) renderer.render(runtime);
  glFinish();
  for (auto _ : state) {
    const auto start = Clock::now();
    renderer.render(runtime);
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["mirror"] = mirror ? 1 : 0;
  renderer.releaseGpu();
  runtime.shutdown();
}

BENCHMARK(BM_RaceFrame)
    ->ArgNames({"caustics", "reflection"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
