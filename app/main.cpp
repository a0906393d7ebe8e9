// wakerider: the game. Windowed play or a headless simulation of the same game.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/DisplayCheck.h"
#include "app/Options.h"
#include "app/PauseMenu.h"
#include "app/RunLength.h"
#include "app/RunObserver.h"
#include "app/RunReport.h"
#include "app/ScriptedKeys.h"
#include "app/StatsOverlay.h"
#include "app/StopSignal.h"
#include "app/TraceWriter.h"
#include "app/UiDump.h"
#include "app/VideoProgressBar.h"
#include "app/VideoProgressPipe.h"
#include "app/WindowedGame.h"
#include "content/BuildList.h"
#include "content/scenes/Playground.h"
#include "content/replay/GhostRider.h"
#include "content/replay/GhostTrack.h"
#include "content/replay/ReplayDriver.h"
#include "content/replay/ReplayFile.h"
#include "content/replay/ReplayLibrary.h"
#include "content/replay/ReplayRecorder.h"
#include "content/replay/ReplayViewer.h"
#include "content/replay/TrialReplays.h"
#include "content/scenes/RaceLevel.h"
#include "content/settings/AutoQualityDriver.h"
#include "content/scenes/TitleMenu.h"
#include "content/settings/BestTimeBook.h"
#include "content/settings/SettingsDevices.h"
#include "content/settings/SettingsMenu.h"
#include "content/settings/SettingsModel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Key.h"
#include "engine/ui/MenuStack.h"
#include "engine/video/VideoExport.h"
#include "game/diagnostics/Utility.h"
#include "game/race/RaceTimes.h"

namespace {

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

// Hands the trace's lines to its file at the end of a frame, so that a running game can be
// followed.
class FlushTrace : public engine::RuntimeSystem {
 public:
  explicit FlushTrace(app::TraceWriter& trace) : trace_(trace) {}
  void onPhase(engine::FramePhase phase, engine::Runtime&) override {
    if (phase == engine::FramePhase::EndOfFrame) trace_.onFrameEnd();
  }

 private:
  app::TraceWriter& trace_;
};

// Ends the run after the current frame on a stop signal or a failed trace write, windowed or
// headless.
class StopWhenAsked : public engine::RuntimeSystem {
 public:
  explicit StopWhenAsked(const app::TraceWriter* trace) : trace_(trace) {}
  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override {
    if (phase != engine::FramePhase::EndOfFrame) return;
    if (app::stopSignal() != 0 || (trace_ && !trace_->ok())) runtime.requestQuit();
  }

 private:
  const app::TraceWriter* trace_;
};

std::string ranked(const app::LevelReport& level, int position) {
  int count = 0;
  for (const app::StandingEntry& s : level.standings) count += s.position > 0 ? 1 : 0;
  return engine::format::ordinal(position) + " of " + std::to_string(count);
}

const app::StandingEntry* playerOf(const app::LevelReport& level) {
  for (const app::StandingEntry& s : level.standings)
    if (s.player && s.position > 0) return &s;
  return nullptr;
}

// After a headless run (or a windowed one with --levels): one line per earlier level played,
// then the standings of the last one, all from the report's records of the levels themselves.
void printSummary(const app::RunReport& report) {
  const auto played = report.played();
  if (played.empty()) return;
  for (size_t i = 0; i + 1 < played.size(); ++i) {
    const app::LevelReport& l = *played[i];
    std::cout << l.scene << ": "
              << (l.success ? (*l.success ? "won" : "lost") : "stopped before the result");
    if (const auto* player = playerOf(l)) std::cout << " (" << ranked(l, player->position) << ")";
    std::cout << "\n";
  }
  const app::LevelReport& last = *played.back();
  auto seconds = [](const app::StandingEntry& s) -> std::optional<float> {
    return s.time ? std::optional<float>(static_cast<float>(*s.time)) : std::nullopt;
  };
  std::optional<float> winner;
  for (const app::StandingEntry& s : last.standings)
    if (s.position == 1) winner = seconds(s);
  bool any = false;
  for (const app::StandingEntry& s : last.standings) {
    if (s.position <= 0) continue;
    if (!any) std::cout << "Standings\n";
    any = true;
    char row[128];
    std::snprintf(row, sizeof row, "  %-5s %-16s %-8s %s\n",
                  engine::format::ordinal(s.position).c_str(), s.name.c_str(),
                  Positioning::RaceTimeText(seconds(s)).c_str(),
                  Positioning::GapText(seconds(s), winner).c_str());
    std::string line = row;
    line.erase(line.find_last_not_of(" \n") + 1);
    std::cout << line << "\n";
  }
  if (last.success) {
    std::cout << "Result: " << (*last.success ? "won" : "lost");
    if (const auto* player = playerOf(last))
      std::cout << " (" << ranked(last, player->position) << ")";
    std::cout << "\n";
  }
}

int fail(const std::string& line) {
  std::cerr << "wakerider: " << line << "\n";
  return 1;
}

// An output that could not be opened at the start because a stop signal let its blocked open
// go (a FIFO nobody reads): the run was stopped, it did not fail.
int failUnlessStopped(const std::string& line) {
  const int signal = app::stopSignal();
  if (signal == 0) return fail(line);
  std::cerr << "wakerider: stopped by " << app::stopSignalName(signal)
            << " before the first frame\n";
  return 128 + signal;
}

// This run's flags: laid over the kept settings for the run, never saved.
content::SettingsOverlay runFlags(const app::Options& options) {
  content::SettingsOverlay flags;
  if (options.qualityGiven) flags.quality = options.quality;
  if (options.fullscreen) flags.fullscreen = true;
  flags.musicVolume = options.musicVolume;
  flags.effectsVolume = options.effectsVolume;
  flags.steeringSensitivity = options.steeringSensitivity;
  flags.hudScale = options.hudScale;
  flags.joystickOnRight = options.joystickOnRight;
  if (options.difficulty) flags.difficulty = content::difficultyNamed(*options.difficulty);
  return flags;
}

engine::video::VideoQuality videoQuality(const std::string& name) {
  using engine::video::VideoQuality;
  return name == "Low"    ? VideoQuality::Low
         : name == "High" ? VideoQuality::High
                          : VideoQuality::Medium;
}

int run(app::Options options, const std::vector<std::string>& args) {
  // A replay sets the race: its course, seed, difficulty and pilot are the recorded ones.
  std::optional<content::Replay> replay;
  if (!options.replayPath.empty()) {
    replay.emplace();
    std::string error;
    if (!content::loadPlayableReplay(options.replayPath, WAKERIDER_VERSION, *replay, error))
      return fail(error);
    options.level = replay->level;
    options.seed = replay->seed;
    options.difficulty = replay->difficulty;
    options.autopilot = replay->pilot;
  }
  // The ghost's path, played out before the race in a runtime of its own.
  std::shared_ptr<const content::GhostTrack> ghost;
  if (!options.ghostPath.empty()) {
    content::Replay ghostRace;
    std::string error;
    if (!content::loadPlayableReplay(options.ghostPath, WAKERIDER_VERSION, ghostRace, error))
      return fail(error);
    auto track = content::simulateGhost(ghostRace);
    if (!track) return fail(options.ghostPath + " holds no player's craft to follow");
    ghost = std::make_shared<const content::GhostTrack>(std::move(*track));
  }
  // A run that a script drives plays on when its window loses the focus, and keeps the
  // quality it always had (the same pictures and dumps).
  const bool scripted = !options.screenshotPath.empty() || !options.uiDumpPath.empty() ||
                        options.levelsGiven || !options.pauses.empty() || !options.holds.empty() ||
                        !options.videoPath.empty();
  // The title menu waits for a person; a script or a pilot's demo goes on into the race.
  const bool titleMenu =
      !replay && (options.menu || (!options.headless && !scripted && options.autopilot.empty()));
  // The time trials' ghosts of the bests kept, played out now: they cannot be beside the game.
  content::TrialGhosts trialGhosts;
  if (titleMenu)
    trialGhosts = content::simulateKeptGhosts(content::ReplayLibrary(), WAKERIDER_VERSION);
  // Outlives the runtime, whose recorder and progress bar refer to it.
  engine::video::VideoExport video;
  engine::Runtime runtime;
  content::registerBuildList(runtime.scenes());
  if (options.level >= runtime.scenes().sceneCount()) {
    std::cerr << "wakerider: --level " << options.level << " is not in the build (0 to "
              << runtime.scenes().sceneCount() - 1 << ") (see --help)\n";
    return 2;
  }
  // Headless runs open no sound device; --audio-out renders the mix into a file instead.
  // A video takes its sound from the same loopback mix, written to a file or not.
  using engine::audio::AudioOptions;
  const bool audioFile = !options.audioOutPath.empty();
  const bool videoSound = !options.videoPath.empty() && !options.mute;
  AudioOptions audioOptions = audioFile || videoSound ? AudioOptions::file(options.audioOutPath)
                              : options.mute || options.headless ? AudioOptions::mute()
                                                                 : AudioOptions::speakers();
  std::string audioWarning;
  auto& audio = runtime.addSystem<engine::audio::AudioSystem>(
      engine::audio::AudioDevice::open(audioOptions, &audioWarning));
  if (!audioWarning.empty()) {
    // No speakers is no reason to stop; a sound file that cannot be written is.
    if (audioFile)
      return failUnlessStopped("cannot write the audio file " + options.audioOutPath + " (" +
                               audioWarning + ")");
    engine::log::warning(audioWarning);
  }
  if (!options.autopilot.empty())
    content::setAutopilot(options.autopilot == "poor"     ? content::PilotSkill::Poor
                          : options.autopilot == "random" ? content::PilotSkill::Random
                                                          : content::PilotSkill::Good);
  content::setPlaygroundPilot(!options.autopilot.empty());
  // Drawn once when not given, so that a recording can name the seed the run had.
  if (!options.seed) options.seed = std::random_device{}();
  engine::seedGlobalRandom(*options.seed);
  const uint32_t seed = *options.seed;

  std::unique_ptr<app::TraceWriter> trace;
  if (!options.tracePath.empty()) {
    trace = std::make_unique<app::TraceWriter>(runtime, options.tracePath);
    if (!trace->ok()) return failUnlessStopped("cannot write the trace file " + options.tracePath);
    runtime.addSceneLoadedObserver([t = trace.get()](int index) { t->onSceneLoaded(index); });
  }
  // Written at the end, but opened now, so that a path that cannot be written is known at once.
  if (!options.reportPath.empty() && !std::ofstream(options.reportPath, std::ios::trunc))
    return failUnlessStopped("cannot write the report file " + options.reportPath);
  // The replay is written whole at the race's end (a new file, then renamed): its folder must
  // take a new file, which is known now.
  if (!options.recordPath.empty()) {
    const std::filesystem::path folder =
        std::filesystem::absolute(options.recordPath).parent_path();
    if (access(folder.c_str(), W_OK | X_OK) != 0 ||
        std::filesystem::is_directory(options.recordPath))
      return fail("cannot write the replay file " + options.recordPath);
  }
  // Kept also without --report: the summary printed after a headless run reads it.
  app::RunReport report(runtime);
  runtime.addSystem<ReportFrames>(report);
  if (trace) runtime.addSystem<FlushTrace>(*trace);
  runtime.addSystem<StopWhenAsked>(trace.get());
  runtime.addSystem<app::StatsOverlay>(options.stats);
  // The settings: kept in the player's file, this run's flags over them; headless and video runs
  // read the files but never write them. The model is their only writer; the sound and the
  // picture's quality follow it from here, the window, the HUD and the panel on their own.
  const bool keep = !options.headless && !replay && options.videoPath.empty();
  {
    std::string warning;
    content::GameSettings kept = content::loadSettings(content::settingsFile(), &warning);
    if (!warning.empty()) engine::log::warning(warning);
    const std::string machineQuality =
        options.qualityGiven ? app::defaultQuality(std::thread::hardware_concurrency())
                             : options.quality;
    auto& model = runtime.addSystem<content::SettingsModel>(
        std::move(kept), runFlags(options), machineQuality,
        keep ? content::settingsFile() : std::filesystem::path());
    // A window the player plays measures its own quality (Auto) unless a flag names one.
    if (!options.headless && !scripted && !options.qualityGiven) {
      std::string autoWarning;
      model.offerAuto(content::loadAutoQuality(content::autoQualityFile(), &autoWarning),
                      content::autoQualityFile());
      if (!autoWarning.empty()) engine::log::warning(autoWarning);
      runtime.addSystem<content::AutoQualityDriver>(model);
    }
    runtime.addSystem<content::SettingsDevices>(runtime, model);
    if (!options.headless) options.fullscreen = model.current().fullscreen;
  }
  {
    std::string warning;
    content::BestTimes best = content::BestTimes::load(content::bestTimesFile(), &warning);
    if (!warning.empty()) engine::log::warning(warning);
    auto& book = runtime.addSystem<content::BestTimeBook>(
        std::move(best), keep ? content::bestTimesFile() : std::filesystem::path());
    book.saveBestTimes = options.autopilot.empty() && !replay;
  }
  app::VideoProgressBar* progress = nullptr;
  app::VideoProgressPipe* progressPipe = nullptr;
  if (!options.videoPath.empty()) {
    // Opened before the first frame: a name that cannot be written is known at once. The
    // encoders' quality follows the picture's.
    const auto* model = content::SettingsModel::of(runtime);
    const std::string quality = model ? model->current().quality : options.quality;
    engine::video::VideoSettings settings{options.width, options.height, videoQuality(quality)};
    std::string error;
    if (!video.start(options.videoPath, settings, &error)) return failUnlessStopped(error);
    // The bar counts down to the run's end: --frames says it, a replay knows its own length,
    // else the same run is played headless first.
    if (replay) {
      const int64_t frames = content::videoFramesOf(*replay);
      video.setExpectedFrames(options.frames ? std::min(frames, *options.frames) : frames);
    } else if (options.frames) {
      video.setExpectedFrames(*options.frames);
    } else if (const auto frames = app::framesOfRun(
                   args, seed, std::filesystem::temp_directory_path().string())) {
      video.setExpectedFrames(*frames);
    }
    progress = &runtime.addSystem<app::VideoProgressBar>(video, stderr);
    if (options.progressFd) {
      // A reader that has gone is an error to see on the next write, not a signal that kills
      // the run before it removes its temporary file.
      std::signal(SIGPIPE, SIG_IGN);
      progressPipe = &runtime.addSystem<app::VideoProgressPipe>(video, *options.progressFd);
    }
  }
  engine::ui::MenuStack::of(runtime);
  content::SettingsMenu::of(runtime);
  {
    std::vector<app::PauseMenu::ScriptStep> script;
    for (const auto& p : options.pauses) script.push_back({p.at, p.seconds, p.restart, p.settings});
    if (titleMenu) runtime.addSystem<content::TitleMenu>();
    runtime.addSystem<app::PauseMenu>(!options.headless && !replay, std::move(script),
                                      !scripted && !replay);
  }
  // Races are recorded for --record (the run's first race goes to its file), for a person
  // racing in a window, kept in the player's replays, and in a run with the title menu, for the
  // time trial's end screen to watch.
  const bool keepRaces = !options.headless && options.autopilot.empty() && !scripted && !replay;
  content::ReplayRecorder* recorder = nullptr;
  std::string recordError;
  bool recorded = false;
  if (!options.recordPath.empty() || keepRaces || titleMenu) {
    const content::ReplayRecorder::Setup setup{WAKERIDER_VERSION, *options.seed,
                                               options.autopilot};
    recorder = &runtime.addSystem<content::ReplayRecorder>(
        runtime, setup,
        [&options, &recordError, &recorded, keepRaces](const content::Replay& race) {
          if (!options.recordPath.empty() && !recorded) {
            recorded = true;
            if (!content::writeReplay(options.recordPath, race, recordError))
              recordError = "cannot write the replay file " + options.recordPath;
          }
          std::string warning;
          if (keepRaces && !content::ReplayLibrary().keep(race, warning))
            engine::log::warning(warning);
        });
  }
  if (titleMenu)
    runtime.addSystem<content::TrialReplays>(runtime, *recorder, std::move(trialGhosts));
  // Headless, a replay's frames are played one by one as recorded; a window shows them in the
  // replay viewer.
  // So does a video of a replay, which shows the race as it went, without the viewer's controls.
  const bool replayDriven = replay && (options.headless || !options.videoPath.empty());
  content::ReplayDriver* driver =
      replayDriven ? &runtime.addSystem<content::ReplayDriver>(*replay) : nullptr;
  if (ghost) runtime.addSystem<content::GhostSpawner>(runtime, ghost);
  if (!options.holds.empty()) {
    std::vector<app::ScriptedKeys::Hold> holds;
    for (const auto& h : options.holds) {
      engine::input::Key key = engine::input::Key::Unknown;
      for (size_t k = 1; k < engine::input::kKeyCount; ++k)
        if (engine::input::keyName(static_cast<engine::input::Key>(k)) == h.key)
          key = static_cast<engine::input::Key>(k);
      if (key == engine::input::Key::Unknown) {
        std::cerr << "wakerider: --hold-key: no key is named '" << h.key << "' (see --help)\n";
        return 2;
      }
      holds.push_back({key, h.from, h.seconds});
    }
    runtime.addSystem<app::ScriptedKeys>(std::move(holds));
  }
  app::UiDump* uiDump = nullptr;
  if (!options.uiDumpPath.empty())
    uiDump = &runtime.addSystem<app::UiDump>(options.uiDumpPath, options.atTimes);
  app::RunObserver observer(runtime, trace.get(), &report);
  runtime.addSceneLoadedObserver([&observer, &options, &report](int index) {
    observer.onSceneLoaded(options.levels);
    report.onSceneLoaded(index);
  });

  // The picture's quality was set by the settings before the first scene is built; the
  // runtime's Utility announces it (and any later change) to the level's components once a
  // frame.
  Utilities::Utility::of(runtime);

  int code = 0;
  // Nothing is drawn headless: the frames' presentation step (props on the waves, wakes,
  // particles, the riders' poses) never runs; the race is the same.
  runtime.setPresenting(!options.headless);
  if (replay) {
    content::startReplay(runtime, *replay);
    if (driver && !options.headless) {
      runtime.setFrameSource([driver, &runtime](float, float& seconds) {
        return driver->nextFrame(runtime, seconds);
      });
    } else if (!options.headless) {
      auto& viewer = content::ReplayViewer::attach(runtime, *replay, options.replayPath);
      if (options.seek) viewer.seek(*options.seek);
    }
  } else {
    runtime.start(options.level);
  }
  if (!options.headless) {
    // With --levels a window stops as a headless run does, and says how it went the same way;
    // so does a video, which also ends where a headless run ends (--frames, the levels'
    // results, or a race that stopped progressing).
    const bool recording = video.active();
    std::function<bool()> runOver;
    if (options.levelsGiven || (recording && !options.frames))
      runOver = [&observer, levels = options.levels, recording] {
        if (observer.runOver(levels)) return true;
        if (!recording || !observer.stalled()) return false;
        std::cerr << "wakerider: no lap completed in " << app::RunObserver::kNoProgressFrames
                  << " frames: the video stops without a result\n";
        return true;
      };
    code = app::runWindowedGame(runtime, options, std::move(runOver), recording ? &video : nullptr);
    if (options.levelsGiven || recording) printSummary(report);
  } else {
    float frameTime = 1.0f / 60.0f;
    // A headless run stops once the last level's end screen has come in (or after --frames),
    // or when the race has stopped progressing; a replay plays every frame it holds.
    for (int64_t i = 0; !options.frames || i < *options.frames; ++i) {
      if (driver && !driver->nextFrame(runtime, frameTime)) break;
      runtime.runFrame(frameTime);
      if (driver) {
        if (runtime.quitRequested()) break;
        continue;
      }
      if (runtime.quitRequested()) break;
      if (options.frames) continue;
      if (observer.runOver(options.levels)) break;
      if (observer.stalled()) {
        std::cerr << "wakerider: no lap completed in " << app::RunObserver::kNoProgressFrames
                  << " frames (600 s of game time, unless it stood still): the run stops "
                     "without a result\n";
        break;
      }
    }
    printSummary(report);
  }
  const double endTime = runtime.time().time;
  const int64_t endFrame = runtime.time().frameCount;
  if (recorder) recorder->finish();
  runtime.shutdown();

  // Every output is checked; the first one that failed is the run's one line.
  std::string failed;
  auto check = [&failed](bool ok, const std::string& line) {
    if (!ok && failed.empty()) failed = line;
  };
  if (trace) check(trace->close(), "cannot write the trace file " + options.tracePath);
  if (!options.reportPath.empty())
    check(report.write(options.reportPath), "cannot write the report file " + options.reportPath);
  if (!options.recordPath.empty()) {
    check(recordError.empty(), recordError);
    check(recorded || app::stopSignal() != 0,
          "no race was played to record into " + options.recordPath);
  }
  if (uiDump) {
    check(uiDump->ok(), "cannot write the UI dump file " + options.uiDumpPath);
    if (uiDump->nextTime() && app::stopSignal() == 0) {
      std::ostringstream line;
      line << "the run ended at " << endTime << " s of game time, before --at "
           << *uiDump->nextTime();
      check(false, line.str());
    }
  }
  std::string audioError;
  check(audio.device().finish(&audioError), audioError);
  if (video.active()) {
    // A stopped or failed run leaves no video behind; a whole one gets its name now.
    std::string videoError;
    const bool orphaned = progressPipe && progressPipe->lost();
    if (app::stopSignal() != 0 || code != 0 || !failed.empty() || orphaned)
      video.cancel();
    else
      check(video.finish(&videoError), videoError);
    check(!orphaned, "the program that asked for " + options.videoPath + " has gone: not kept");
    if (progress) progress->close();
    if (progressPipe) progressPipe->close();
  }
  std::cout.flush();
  check(static_cast<bool>(std::cout), "cannot write the standard output");
  if (!failed.empty()) return fail(failed);
  if (const int signal = app::stopSignal()) {
    std::cerr << "wakerider: stopped by " << app::stopSignalName(signal) << " at frame " << endFrame
              << "; the trace and report hold the run so far\n";
    if (code == 0) code = 128 + signal;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  int exitCode = 0;
  if (!app::parseOptions(argc, argv, options, exitCode)) return exitCode;
  if (!options.headless) {
    std::string error;
    if (!app::checkDisplay(error)) {
      std::cerr << "wakerider: " << error << "\n";
      return 1;
    }
  }
  app::catchStopSignals();
  try {
    exitCode = run(options, std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "wakerider: " << e.what() << "\n";
    exitCode = 1;
  }
  return exitCode;
}
