#include "content/replay/ReplayExport.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "content/settings/PlayerFolders.h"

namespace content {

namespace {

std::string number(float value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("1");
}

// A name of this process's own for its scratch files: two exports never share one.
std::string scratchName(const char* what) {
  static std::atomic<int> count{0};
  return ".wakerider-" + std::string(what) + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++count);
}

// Moves `from` to `to` unless `to` is there already (then EEXIST).
int renameNew(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename so: a new hard link fails just as well when taken.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

std::filesystem::path ReplayExport::folder() {
  const std::filesystem::path data = playerFolder(PlayerFolder::Data);
  return data.empty() ? data : data / "videos";
}

std::string ReplayExport::fileName(std::string_view replayName, std::string_view date, int copy) {
  std::string name;
  for (char c : replayName) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    name += plain ? c : '-';
  }
  // Not hidden, never the folder's own name, and not read as an option where it is typed.
  while (!name.empty() && (name.front() == '.' || name.front() == '-')) name.erase(0, 1);
  if (name.empty()) name = "replay";
  name += "_" + std::string(date);
  if (copy > 1) name += "-" + std::to_string(copy);
  return name + ".mp4";
}

std::string ReplayExport::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

ReplayExport::ReplayExport() : program_("/proc/self/exe") {}

ReplayExport::~ReplayExport() {
  if (state_ == State::Running) {
    process_.cancel();
    // ExportProcess waits for its child as it goes; the scratch files are ours to remove.
  }
  removeScratch();
}

bool ReplayExport::start(const Replay& replay, std::string_view replayName, const Look& look,
                         std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    state_ = State::Failed;
    failure_ = why;
    return false;
  };
  if (state_ == State::Running) return fail("an export is already running");
  removeScratch();
  saved_.clear();
  failure_.clear();
  const std::filesystem::path videos = folder();
  if (videos.empty()) return fail("no folder for videos: neither XDG_DATA_HOME nor HOME is set");
  std::error_code ec;
  std::filesystem::create_directories(videos, ec);
  if (ec) return fail("cannot make the folder " + videos.string() + " (" + ec.message() + ")");
  // The race being watched goes to the child as a file, whether it came from one or not.
  replayFile_ = std::filesystem::temp_directory_path(ec) / (scratchName("export") + ".wrreplay");
  std::string why;
  if (ec || !writeReplay(replayFile_, replay, why)) {
    replayFile_.clear();
    return fail("cannot keep the replay for the export" + (why.empty() ? "" : " (" + why + ")"));
  }
  staging_ = videos / (scratchName("video") + ".mp4");
  name_ = std::string(replayName);
  const std::vector<std::string> argv{program_,
                                      "--replay",
                                      replayFile_.string(),
                                      "--video",
                                      staging_.string(),
                                      "--width",
                                      std::to_string(kWidth),
                                      "--height",
                                      std::to_string(kHeight),
                                      "--quality",
                                      look.quality,
                                      "--music-volume",
                                      number(look.musicVolume),
                                      "--effects-volume",
                                      number(look.effectsVolume),
                                      "--hud-scale",
                                      number(look.hudScale),
                                      "--joystick",
                                      look.joystickOnRight ? "right" : "left",
                                      "--progress-fd",
                                      std::to_string(engine::video::ExportProcess::kProgressFd)};
  if (!process_.start(argv, &why)) {
    removeScratch();
    return fail("cannot start the export: " + why);
  }
  state_ = State::Running;
  return true;
}

ReplayExport::State ReplayExport::poll() {
  if (state_ != State::Running) return state_;
  using Child = engine::video::ExportProcess::State;
  switch (process_.poll()) {
    case Child::Running:
    case Child::Idle:
      return state_;
    case Child::Finished:
      state_ = giveName() ? State::Saved : State::Failed;
      break;
    case Child::Cancelled:
      state_ = State::Cancelled;
      break;
    case Child::Failed:
      failure_ = process_.failure();
      // The child speaks of its hidden name; the player knows the folder.
      if (const size_t at = failure_.find(staging_.string()); at != std::string::npos)
        failure_.replace(at, staging_.string().size(), staging_.parent_path().string());
      state_ = State::Failed;
      break;
  }
  removeScratch();
  return state_;
}

bool ReplayExport::giveName() {
  const std::string date = today();
  for (int copy = 1; copy < 1000; ++copy) {
    const std::filesystem::path to = staging_.parent_path() / fileName(name_, date, copy);
    const int error = renameNew(staging_, to);
    if (error == EEXIST) continue;
    if (error != 0) {
      failure_ = "cannot save the video as " + to.string() + " (" + std::strerror(error) + ")";
      return false;
    }
    saved_ = to;
    return true;
  }
  failure_ = "cannot save the video: every name for it in " + staging_.parent_path().string() +
             " is taken";
  return false;
}

void ReplayExport::removeScratch() {
  std::error_code ec;
  if (!replayFile_.empty()) std::filesystem::remove(replayFile_, ec);
  replayFile_.clear();
  // Only a whole file is ever there, and one that was not named is not the player's.
  if (!staging_.empty() && state_ != State::Running) std::filesystem::remove(staging_, ec);
  if (state_ != State::Running) staging_.clear();
}

}  // namespace content
