/*
 * Measures a run in frames by starting the same program as a silent headless child, waiting for it
 * to end and adding up the per-level frame counts in its JSON report. The caller's arguments pass
 * through, less those in the two drop tables, and scripted pause time comes off the total. The
 * call blocks until the child ends; a failed start, a non-zero exit or an unreadable report gives
 * nullopt.
 */
#include "app/RunLength.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

extern char** environ;

namespace app {

namespace {

// Flags of the picture, the sound and the outputs: a headless run takes none of them, or must
// not write the files they name. Those in the first list take a value.
constexpr std::string_view kDroppedWithValue[] = {
    "--video",   "--width", "--height",     "--audio-out", "--trace",  "--report",
    "--ui-dump", "--at",    "--screenshot", "--seed",      "--quality"};
constexpr std::string_view kDroppedFlags[] = {"--no-hud", "--stats", "--fullscreen", "--mute"};

// Takes both spellings, "--width" and "--width=1280"; the '=' test keeps a short flag from
// matching a longer one that begins with it.
bool named(std::string_view arg, std::string_view flag) {
  return arg == flag || (arg.size() > flag.size() && arg.substr(0, flag.size()) == flag &&
                         arg[flag.size()] == '=');
}

}  // namespace

std::optional<int64_t> framesOfRun(const std::vector<std::string>& args, uint32_t seed,
                                   const std::string& scratchFolder) {
  const std::string report = (std::filesystem::path(scratchFolder) /
                              (".wakerider-length." + std::to_string(getpid()) + ".json"))
                                 .string();
  std::vector<std::string> run{"/proc/self/exe",     "--headless", "--seed",
                               std::to_string(seed), "--report",   report};
  double pausedSeconds = 0.0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool dropped = false;
    for (std::string_view f : kDroppedWithValue)
      if (named(a, f)) {
        dropped = true;
        if (a == f) ++i;  // its value follows
      }
    for (std::string_view f : kDroppedFlags) dropped = dropped || a == f;
    // A paused run's frames of standing still are dropped from a video.
    if (a == "--pause-at" && i + 1 < args.size()) {
      // The text after the colon is the pause's length: "10:2.5" adds 2.5 s. Flag and value still
      // go to the child, so its count includes the pause.
      const std::string& value = args[i + 1];
      const size_t colon = value.find(':');
      if (colon != std::string::npos) pausedSeconds += std::atof(value.c_str() + colon + 1);
    }
    if (!dropped) run.push_back(a);
  }
  // These pointers reach into the strings of `run`, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : run) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  // posix_spawn returns its error number directly; on failure there is no child to wait for.
  if (spawned != 0) return std::nullopt;
  int status = 0;
  // A signal handler can interrupt the wait; EINTR means the child has not been collected yet.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::optional<int64_t> frames;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    try {
      std::ifstream in(report);
      const nlohmann::json summary = nlohmann::json::parse(in);
      int64_t total = 0;
      for (const auto& level : summary.at("levels")) total += level.at("frames").get<int64_t>();
      // Pauses count as 60 frames a second, rounded: 5400 frames with 2.5 s paused give 5400 - 150
      // = 5250. The result is at least 1.
      frames = std::max<int64_t>(total - int64_t(pausedSeconds * 60.0 + 0.5), 1);
    } catch (const std::exception&) {
    }
  }
  std::filesystem::remove(report);
  return frames;
}

}  // namespace app
