#pragma once
// The replays a player keeps, in $XDG_DATA_HOME/wakerider/replays/ (PlayerFolders.h): the
// latest kKeptLatest races played, newest first, and for each course as raced ("Name, 2
// laps", as the best times name it) the best race finished on it. The menus read it through
// bestFor() and latest(); the game adds each race a person plays through keep().
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct Replay;

class ReplayLibrary {
 public:
  static constexpr size_t kKeptLatest = 20;
  static constexpr const char* kExtension = ".wrreplay";

  // `folder` empty: nothing is kept and nothing found (no home to keep it in).
  explicit ReplayLibrary(std::filesystem::path folder = defaultFolder());
  static std::filesystem::path defaultFolder();
  const std::filesystem::path& folder() const { return folder_; }

  // The best replay kept for the course, if any; a time trial's best is kept apart from the
  // best race on the same course (bestKey).
  std::optional<std::filesystem::path> bestFor(const std::string& courseKey,
                                               bool timeTrial = false) const;
  // The latest races kept, newest first (at most kKeptLatest).
  std::vector<std::filesystem::path> latest() const;

  // Keeps the race among the latest (the oldest past kKeptLatest goes) and, when the player
  // finished it faster than the course's kept best (or there is none), as the best. Each file
  // is written whole. False with `error` one line when a file cannot be written.
  bool keep(const Replay& replay, std::string& error) const;

  // Whose best a race is: the course as raced, or "Time trial, " and the course for a trial.
  static std::string bestKey(const std::string& courseKey, bool timeTrial);
  // The best replay's file name for a best key: its letters and digits, the rest as '-'.
  static std::string bestFileName(const std::string& bestKey);

 private:
  std::filesystem::path folder_;
};

}  // namespace content
