/*
 * Keeps races as files in one folder and finds them again by name, with no index beside them.
 * keep() writes the race under a time-stamped name, removes the oldest past the limit, then
 * replaces the course's best file if the new time beats it. The best file's name is worked out
 * from the course, so bestFor() looks up one path without opening a replay. With an empty folder
 * path nothing is kept or found, and keep() still reports success.
 */
#include "content/replay/ReplayLibrary.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "content/replay/ReplayFile.h"
#include "content/settings/PlayerFolders.h"

namespace content {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLatestPrefix = "race-";

bool isLatest(const fs::path& p) {
  const std::string name = p.filename().string();
  return name.starts_with(kLatestPrefix) && p.extension() == ReplayLibrary::kExtension;
}

}  // namespace

ReplayLibrary::ReplayLibrary(fs::path folder) : folder_(std::move(folder)) {}

fs::path ReplayLibrary::defaultFolder() {
  const fs::path data = playerFolder(PlayerFolder::Data);
  return data.empty() ? fs::path() : data / "replays";
}

// Different keys can share a name: "Bay, 2 laps" and "Bay. 2 laps" both give
// "best-Bay--2-laps.wrreplay", so keep() also compares the course inside the file. The loop takes
// unsigned char because std::isalnum is undefined for negative values.
std::string ReplayLibrary::bestFileName(const std::string& courseKey) {
  std::string name = "best-";
  for (unsigned char c : courseKey) name.push_back(std::isalnum(c) ? static_cast<char>(c) : '-');
  return name + kExtension;
}

std::string ReplayLibrary::bestKey(const std::string& courseKey, bool timeTrial) {
  return timeTrial ? "Time trial, " + courseKey : courseKey;
}

std::optional<fs::path> ReplayLibrary::bestFor(const std::string& courseKey,
                                               bool timeTrial) const {
  if (folder_.empty()) return std::nullopt;
  const fs::path p = folder_ / bestFileName(bestKey(courseKey, timeTrial));
  std::error_code ec;
  return fs::is_regular_file(p, ec) ? std::optional(p) : std::nullopt;
}

// Named by the time they were kept, so that the names sort as the races came.
std::vector<fs::path> ReplayLibrary::latest() const {
  std::vector<fs::path> found;
  std::error_code ec;
  if (folder_.empty() || !fs::is_directory(folder_, ec)) return found;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (isLatest(it->path()) && it->is_regular_file(ec)) found.push_back(it->path());
  std::sort(found.begin(), found.end(), std::greater<>());
  if (found.size() > kKeptLatest) found.resize(kKeptLatest);
  return found;
}

bool ReplayLibrary::keep(const Replay& replay, std::string& error) const {
  if (folder_.empty()) return true;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error =
        "cannot keep the replay: " + folder_.string() + " cannot be made (" + ec.message() + ")";
    return false;
  }
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  fs::path path;
  for (long long n = now;; ++n) {
    char name[64];
    // Zero-padded to 20 digits so that text order is time order; unpadded, 999 would sort after
    // 1000. A name already taken moves on by one microsecond.
    std::snprintf(name, sizeof name, "%s%020lld%s", kLatestPrefix.data(), n, kExtension);
    path = folder_ / name;
    if (!fs::exists(path, ec)) break;
  }
  if (!writeReplay(path, replay, error)) return false;
  // The oldest past the kept number go (a few more may be left by another game at once).
  std::vector<fs::path> all;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (isLatest(it->path())) all.push_back(it->path());
  std::sort(all.begin(), all.end(), std::greater<>());
  // Newest first, so of 21 files the one at index 20 goes. A failed removal does not fail the
  // call.
  for (size_t i = kKeptLatest; i < all.size(); ++i) fs::remove(all[i], ec);

  if (!replay.raceTime || replay.course.empty()) return true;
  const fs::path best = folder_ / bestFileName(bestKey(replay.course, replay.timeTrial));
  Replay kept;
  std::string ignored;
  // An equal time leaves the earlier best in place. A best file that cannot be read, or that holds
  // another course, does not count and is written over.
  if (readReplay(best, kept, ignored) && kept.course == replay.course &&
      kept.timeTrial == replay.timeTrial && kept.raceTime &&
      *kept.raceTime <= *replay.raceTime)
    return true;
  return writeReplay(best, replay, error);
}

}  // namespace content
