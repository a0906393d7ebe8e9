// Rendered frames of the real race: level 2 with the good autopilot, played headless to 15 s
// of game time, then drawn again and again at that frozen moment, at 1280x720 and 1920x1080.
// Each frame is timed through glFinish and the buffer swap (software GL works
// asynchronously), in parts:
//   full      everything the game draws: scene, sky, post-processing, HUD
//   sea       the sea surface alone (no sky, no post-processing, no HUD)
//   pipeline  the stages around the scene: clear, sky, post-processing as the volumes stand,
//             the copy to the screen; nothing of the scene, no HUD
//   hud       the HUD overlay alone over a cleared frame
// Besides the wall time, `cpu_ms` is the CPU time the frame took on every thread of the
// process (the software rasteriser's workers too): steadier than wall time on a busy machine.
// The full frame and the pipeline also run with `boost` 1: the nitro look at full weight
// (otherwise as the race stands at that moment).
//   bench_race --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and on two cores: taskset -c 0,1 env LP_NUM_THREADS=2 bench_race ...
// WR_RACE_QUALITY=Low|Medium|High draws the race at that quality level (default: the
// process's default level); the label names the level.
// With WR_RACE_SHOTS=DIR each frame size also saves its full frame, as the race stands and
// with the boost, to DIR/race-WxH.png and DIR/race-WxH-boost.png: the frozen moment is the
// same in every run, so builds can be compared pixel for pixel.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/HiddenGlWindow.h"
#include "content/BuildList.h"
#include "content/scenes/RaceLevel.h"
#include "engine/app/Window.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Renderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "game/diagnostics/Utility.h"
#include "game/water/Water.h"

namespace {

using engine::render::PostProcessVolume;
using engine::render::Renderer;

// The assets live beside the game binary; benchmarks run from elsewhere in the build.
const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0) == 0;

constexpr int kLevel = 2;
constexpr double kMomentSeconds = 15.0;
constexpr uint32_t kSeed = 1;
constexpr int kSeaOnlyLayer = 31;  // unused by the game: the sea goes there to be drawn alone

enum class Part { Full, Sea, Pipeline, Hud };

// One race at the moment, with its window and GL context; built once per frame size.
class RaceMoment {
 public:
  RaceMoment(int width, int height) : width_(width), height_(height) {
    window_ = bench::openHiddenGlWindow(error_, width, height);
    if (!window_) return;
    if (const char* quality = std::getenv("WR_RACE_QUALITY")) {
      auto& settings = engine::render::QualitySettings::of(runtime_);
      const int level = settings.levelIndex(quality);
      if (level < 0) {
        error_ = std::string("WR_RACE_QUALITY is not a quality level: ") + quality;
        return;
      }
      settings.setLevel(level);
      Utilities::Utility::of(runtime_).CheckQualityLevel();
    }
    content::registerBuildList(runtime_.scenes());
    content::setAutopilot(content::PilotSkill::Good);
    engine::seedGlobalRandom(kSeed);
    runtime_.start(kLevel);
    renderer_ = &runtime_.addSystem<Renderer>();  // as the windowed game: after the start
    while (runtime_.time().time + 1e-9 < kMomentSeconds) runtime_.runFrame(1.0f / 60.0f);
    if (!renderer_->attachGpu(&error_)) {
      renderer_ = nullptr;
      return;
    }
    const glm::ivec2 size = window_->drawableSize();
    renderer_->setDrawableSize(size.x, size.y);
    auto& ui = engine::ui::UiSystem::of(runtime_);
    renderer_->addOverlay([this, &ui](const engine::render::OverlayContext& c) {
      if (drawHud_) ui.draw(c);
    });
    runtime_.findComponents(volumes_);
    for (PostProcessVolume* v : volumes_) raceWeights_.push_back(v->weight);
    sea_ = runtime_.findComponent<WaterSystem::Water>();
    camera_ = engine::Camera::main(runtime_);
    if (!sea_ || !camera_) error_ = "the race has no sea or no main camera";
    if (sea_) seaLayer_ = sea_->object().layer();
  }

  ~RaceMoment() {
    if (renderer_) {
      renderer_->releaseGpu();
    }
    runtime_.shutdown();
  }

  bool ok() const { return renderer_ && sea_ && camera_; }
  const std::string& error() const { return error_; }
  bool fits(int width, int height) const { return width == width_ && height == height_; }
  Renderer& renderer() { return *renderer_; }

  // Sets up one part and look; the next frames draw it.
  void select(Part part, bool boost) {
    const bool scene = part == Part::Full;
    camera_->cullingMask = scene ? ~0u : part == Part::Sea ? 1u << kSeaOnlyLayer : 0u;
    sea_->object().setLayer(part == Part::Sea ? kSeaOnlyLayer : seaLayer_);
    sea_->applyQuality(sea_->quality());  // its reflection leaves out its layer of the moment
    renderer_->settings().drawSky = part == Part::Full || part == Part::Pipeline;
    for (size_t i = 0; i < volumes_.size(); ++i)
      volumes_[i]->weight = part == Part::Sea || part == Part::Hud ? 0.0f
                            : boost                                ? 1.0f
                                                                   : raceWeights_[i];
    drawHud_ = part == Part::Full || part == Part::Hud;
  }

  // Saves the full frame, without and with the boost, when WR_RACE_SHOTS names a folder.
  void saveShots() {
    const char* dir = std::getenv("WR_RACE_SHOTS");
    if (!dir || !*dir) return;
    for (bool boost : {false, true}) {
      select(Part::Full, boost);
      for (int i = 0; i < 3; ++i) frame();
      renderer_->render(runtime_);  // read before the swap leaves the back buffer undefined
      std::vector<uint8_t> pixels;
      int w = 0, h = 0;
      std::string error;
      const std::string path = std::string(dir) + "/race-" + std::to_string(width_) + "x" +
                               std::to_string(height_) + (boost ? "-boost" : "") + ".png";
      if (!renderer_->readFrame(pixels, w, h) ||
          !engine::render::Texture::writePng(path, w, h, pixels.data(), &error))
        std::fprintf(stderr, "cannot save %s: %s\n", path.c_str(), error.c_str());
      window_->swapBuffers();
    }
    select(Part::Full, false);
  }

  // The name of the quality level the moment is drawn at.
  const std::string& qualityName() {
    return engine::render::QualitySettings::of(runtime_).levelName();
  }
  // One frame as the windowed game shows it; the race does not move on.
  void frame() {
    renderer_->render(runtime_);
    glFinish();
    window_->swapBuffers();
  }

 private:
  int width_, height_;
  std::string error_;
  std::unique_ptr<engine::app::Window> window_;
  engine::Runtime runtime_;
  Renderer* renderer_ = nullptr;
  WaterSystem::Water* sea_ = nullptr;
  engine::Camera* camera_ = nullptr;
  int seaLayer_ = 0;
  std::vector<PostProcessVolume*> volumes_;
  std::vector<float> raceWeights_;
  bool drawHud_ = true;
};

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

std::unique_ptr<RaceMoment>& currentMoment() {
  static std::unique_ptr<RaceMoment> moment;
  return moment;
}

RaceMoment* momentAt(int width, int height) {
  std::unique_ptr<RaceMoment>& moment = currentMoment();
  if (!moment || !moment->fits(width, height)) {
    moment.reset();
    moment = std::make_unique<RaceMoment>(width, height);
    // The GL driver tears itself down at exit; the race and its context must go first, and
    // exit handlers run in reverse order of registration.
    static const bool releasedAtExit = std::atexit([] { currentMoment().reset(); }) == 0;
    (void)releasedAtExit;
    if (moment->ok()) moment->saveShots();
  }
  return moment.get();
}

void RaceFrame(benchmark::State& state) {
  benchmark::DoNotOptimize(kAssets);
  RaceMoment* moment = momentAt(int(state.range(0)), int(state.range(1)));
  if (!moment->ok()) {
    state.SkipWithError(moment->error().c_str());
    return;
  }
  const Part part = Part(state.range(2));
  static const char* const kNames[] = {"full", "sea", "pipeline", "hud"};
  state.SetLabel(std::string(kNames[int(part)]) + (state.range(3) ? " boost" : "") + " " +
                 moment->qualityName());
  moment->select(part, state.range(3) != 0);
  for (int i = 0; i < 5; ++i) moment->frame();  // uploads, shader builds, target sizes
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    const double cpuStart = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    moment->frame();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    cpuSeconds += processCpuSeconds() - cpuStart;
  }
  state.counters["cpu_ms"] = 1000.0 * cpuSeconds / double(std::max<int64_t>(state.iterations(), 1));
  const engine::render::FrameStats& stats = moment->renderer().lastFrameStats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = double(stats.triangles);
  moment->select(Part::Full, false);
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "part", "boost"});
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    for (Part part : {Part::Full, Part::Sea, Part::Pipeline, Part::Hud})
      b->Args({w, h, int(part), 0});
    for (Part part : {Part::Full, Part::Pipeline}) b->Args({w, h, int(part), 1});
  }
}

BENCHMARK(RaceFrame)->Apply(Cases)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
