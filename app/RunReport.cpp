#include "app/RunReport.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/race/PositionTrackerSO.h"

namespace app {

namespace {

// Race levels start at build index 2; the start-up scene and the playground are no level.
constexpr int kFirstLevelIndex = 2;

}  // namespace

// The old record is closed before the index is checked, so loading a scene that is no level also
// stops the previous level's clock and keeps later events out of its record.
void RunReport::onSceneLoaded(int buildIndex) {
  closeLevel();
  if (buildIndex < kFirstLevelIndex) return;
  LevelReport level;
  level.scene = runtime_.scenes().scene(buildIndex).name;
  levels_.push_back(std::move(level));
  levelWallStart_ = std::chrono::steady_clock::now();
}

void RunReport::closeLevel() {
  if (levels_.empty() || !levelWallStart_) return;
  levels_.back().wallTime =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - *levelWallStart_).count();
  levelWallStart_.reset();
}

void RunReport::onFrameEnd() {
  if (levels_.empty() || !levelWallStart_) return;
  LevelReport& level = levels_.back();
  ++level.frames;
  // Set afresh from the start time rather than summed, so a last level that no further scene load
  // closes still holds its time up to its latest frame.
  level.wallTime =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - *levelWallStart_).count();
  // The records belong to whichever level runs: freeze them with the result.
  if (!level.ended) readStandings(level);
}

void RunReport::onEventRaised(std::string_view event, const Managers::EventPayload& payload) {
  if (levels_.empty() || !levelWallStart_) return;
  LevelReport& level = levels_.back();
  const double now = runtime_.time().time;
  if (event == "ONLevelStart") {
    level.startedAt = now;
  } else if (event == "ONLapPointPassed") {
    ++level.laps;
  } else if (event == "ONRaceEnded") {
    // Only the first finish after a start signal counts: a start at 5.0 and an end at 95.5 give
    // 90.5. Without a start signal the race time stays empty.
    if (level.startedAt && !level.raceTime) level.raceTime = now - *level.startedAt;
  } else if (event == "ONLevelEnd") {
    // A payload that is not a bool leaves the result empty, yet the level still counts as ended.
    if (const bool* success = std::get_if<bool>(&payload)) level.success = *success;
    readStandings(level);
    level.ended = true;
  }
}

void RunReport::readStandings(LevelReport& level) {
  level.standings.clear();
  auto& records = runtime_.assets<Positioning::PositionTrackerSO>();
  // The standings freeze at the player's finish: a rival finishing after it is shown as it
  // stood then, still on the course.
  std::optional<float> frozenAt;
  records.forEach([&](const std::string& key, const Positioning::PositionTrackerSO& r) {
    if (key == "Player" && r.finished()) frozenAt = r.finishTime;
  });
  records.forEach([&](const std::string& key, const Positioning::PositionTrackerSO& r) {
    StandingEntry entry{r.racerName, r.currentPosition, r.checkPointCount, key == "Player", {}};
    if (r.finished() && (!frozenAt || r.finishTime <= *frozenAt)) entry.time = r.finishTime;
    level.standings.push_back(std::move(entry));
  });
  // Ranked racers in order, any unranked ones after them.
  std::stable_sort(level.standings.begin(), level.standings.end(),
                   [](const StandingEntry& a, const StandingEntry& b) {
                     const int pa = a.position > 0 ? a.position : 1 << 30;
                     const int pb = b.position > 0 ? b.position : 1 << 30;
                     return pa < pb;
                   });
}

// The pointers lead into levels_, so they hold only until the next level is added.
std::vector<const LevelReport*> RunReport::played() const {
  std::vector<const LevelReport*> out;
  // A level loaded by the run's last frame (a retry the run stopped at) ran no frame of its own.
  for (const LevelReport& l : levels_)
    if (l.frames > 0) out.push_back(&l);
  return out;
}

std::string RunReport::toJson() const {
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const LevelReport* played : played()) {
    const LevelReport& l = *played;
    nlohmann::ordered_json standings = nlohmann::ordered_json::array();
    for (const StandingEntry& s : l.standings)
      standings.push_back({{"name", s.name},
                           {"position", s.position},
                           {"checkpoints", s.checkpoints},
                           {"player", s.player},
                           {"time", s.time ? nlohmann::ordered_json(*s.time) : nullptr}});
    nlohmann::ordered_json level = {
        {"scene", l.scene},   {"result", nullptr},      {"raceTime", nullptr},   {"laps", l.laps},
        {"frames", l.frames}, {"wallTime", l.wallTime}, {"standings", standings}};
    if (l.success) level["result"] = *l.success ? "success" : "fail";
    if (l.raceTime) level["raceTime"] = *l.raceTime;
    levels.push_back(std::move(level));
  }
  return nlohmann::ordered_json{{"levels", levels}}.dump(2);
}

bool RunReport::write(const std::string& path) const {
  std::ofstream out(path, std::ios::trunc);
  out << toJson() << "\n";
  out.flush();  // a full disk shows only here
  if (!out) return false;
  out.close();
  return !out.fail();
}

}  // namespace app
