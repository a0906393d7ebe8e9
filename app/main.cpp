// wakerider: the game. Windowed play or a headless simulation of the same game.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "app/Options.h"
#include "app/RunObserver.h"
#include "app/RunReport.h"
#include "app/TraceWriter.h"
#include "app/UiDump.h"
#include "app/WindowedGame.h"
#include "content/BuildList.h"
#include "content/scenes/RaceLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/race/PositionTrackerSO.h"

namespace {

// Safety net for headless runs that nothing ends: ten minutes of game time.
constexpr int64_t kHeadlessFrameCap = 60 * 60 * 10;

// Feeds the report once at the end of every frame, windowed or headless.
class ReportFrames : public engine::RuntimeSystem {
 public:
  explicit ReportFrames(app::RunReport& report) : report_(report) {}
  void onPhase(engine::FramePhase phase, engine::Runtime&) override {
    if (phase == engine::FramePhase::EndOfFrame) report_.onFrameEnd();
  }

 private:
  app::RunReport& report_;
};

// One line with the finishing order, after a headless race.
void printStandings(engine::Runtime& runtime, std::optional<bool> result) {
  std::vector<const Positioning::PositionTrackerSO*> racers;
  runtime.assets<Positioning::PositionTrackerSO>().forEach(
      [&](const std::string&, const Positioning::PositionTrackerSO& r) {
        if (r.currentPosition > 0) racers.push_back(&r);
      });
  if (racers.empty()) return;
  std::sort(racers.begin(), racers.end(),
            [](auto* a, auto* b) { return a->currentPosition < b->currentPosition; });
  std::cout << "Standings\n";
  const auto* player = runtime.assets<Positioning::PositionTrackerSO>().find("Player");
  for (auto* r : racers) {
    char row[96];
    std::snprintf(row, sizeof row, "  %-5s %-10s %3d checkpoints\n",
                  engine::format::ordinal(r->currentPosition).c_str(), r->racerName.c_str(),
                  r->checkPointCount);
    std::cout << row;
  }
  if (result)
    std::cout << "Result: " << (*result ? "won" : "lost")
              << (player && player->currentPosition > 0
                      ? " (" + engine::format::ordinal(player->currentPosition) + " of " +
                            std::to_string(racers.size()) + ")"
                      : std::string())
              << "\n";
}

int run(const app::Options& options, std::unique_ptr<app::TraceWriter>& trace) {
  engine::Runtime runtime;
  content::registerBuildList(runtime.scenes());
  if (options.level >= runtime.scenes().sceneCount()) {
    std::cerr << "wakerider: --level " << options.level << " is not in the build (0 to "
              << runtime.scenes().sceneCount() - 1 << ")\n";
    return 2;
  }
  // Headless runs open no sound device; --audio-out renders the mix into a file instead.
  using engine::audio::AudioOptions;
  AudioOptions audioOptions = !options.audioOutPath.empty()
                                  ? AudioOptions::file(options.audioOutPath)
                              : options.mute || options.headless ? AudioOptions::mute()
                                                                 : AudioOptions::speakers();
  runtime.addSystem<engine::audio::AudioSystem>(engine::audio::AudioDevice::open(audioOptions));
  if (!options.autopilot.empty())
    content::setAutopilot(options.autopilot == "poor"     ? content::PilotSkill::Poor
                          : options.autopilot == "random" ? content::PilotSkill::Random
                                                          : content::PilotSkill::Good);
  engine::seedGlobalRandom(options.seed ? *options.seed : std::random_device{}());

  if (!options.tracePath.empty()) {
    trace = std::make_unique<app::TraceWriter>(runtime, options.tracePath);
    if (!trace->ok()) {
      std::cerr << "wakerider: cannot write the trace file " << options.tracePath << "\n";
      return 1;
    }
    runtime.addSceneLoadedObserver([t = trace.get()](int index) { t->onSceneLoaded(index); });
  }
  std::unique_ptr<app::RunReport> report;
  if (!options.reportPath.empty()) {
    report = std::make_unique<app::RunReport>(runtime);
    runtime.addSystem<ReportFrames>(*report);
  }
  app::UiDump* uiDump = nullptr;
  if (!options.uiDumpPath.empty())
    uiDump = &runtime.addSystem<app::UiDump>(options.uiDumpPath, options.atTimes);
  app::RunObserver observer(runtime, trace.get(), report.get());
  runtime.addSceneLoadedObserver([&observer, &options, r = report.get()](int index) {
    observer.onSceneLoaded(options.levels);
    if (r) r->onSceneLoaded(index);
  });
  auto writeReport = [&]() {
    if (report && !report->write(options.reportPath)) {
      std::cerr << "wakerider: cannot write the report file " << options.reportPath << "\n";
      return false;
    }
    return true;
  };
  if (!options.headless) {
    runtime.start(options.level);
    const int code = app::runWindowedGame(runtime, options);
    runtime.shutdown();
    if (!writeReport()) return 1;
    if (uiDump && !uiDump->ok()) {
      std::cerr << "wakerider: cannot write the UI dump file " << options.uiDumpPath << "\n";
      return 1;
    }
    return code;
  }
  const float frameTime = 1.0f / 60.0f;
  const int64_t frames = options.frames ? *options.frames : kHeadlessFrameCap * options.levels;
  runtime.start(options.level);
  // A headless run stops once the last level's end screen has come in (or after --frames).
  for (int64_t i = 0; i < frames && !runtime.quitRequested(); ++i) {
    runtime.runFrame(frameTime);
    if (!options.frames && observer.headlessRunOver(options.levels)) break;
  }
  if (options.headless) printStandings(runtime, observer.lastResult());
  runtime.shutdown();
  if (!writeReport()) return 1;
  if (uiDump && !uiDump->ok()) {
    std::cerr << "wakerider: cannot write the UI dump file " << options.uiDumpPath << "\n";
    return 1;
  }
  std::string audioError;
  if (!runtime.system<engine::audio::AudioSystem>()->device().finish(&audioError)) {
    std::cerr << "wakerider: " << audioError << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  int exitCode = 0;
  if (!app::parseOptions(argc, argv, options, exitCode)) return exitCode;
  std::unique_ptr<app::TraceWriter> trace;
  try {
    exitCode = run(options, trace);
  } catch (const std::exception& e) {
    std::cerr << "wakerider: " << e.what() << "\n";
    exitCode = 1;
  }
  trace.reset();  // flushes, also after an error
  return exitCode;
}
