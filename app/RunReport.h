#pragma once
// The run's summary: one record per level played, with its result, race time and standings,
// written as one JSON document at the end of the run.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"

namespace app {

struct StandingEntry {
  std::string name;
  int position = 0;  // 1 = leading, 0 = never ranked
  int checkpoints = 0;  // passed in course order
  bool player = false;
  // [Units: s] race time at the finish; empty for a racer still on the course when the
  // standings froze at the player's finish
  std::optional<double> time;
};

struct LevelReport {
  std::string scene;
  std::optional<bool> success;     // empty until the level's result is known
  std::optional<double> raceTime;  // [Units: s] game time from the start signal to the finish
  int laps = 0;                    // lap-line crossings of the player
  int64_t frames = 0;
  double wallTime = 0.0;  // [Units: s] real time spent in the level
  std::vector<StandingEntry> standings;
  std::optional<double> startedAt;  // [Units: s] game time of the start signal
  bool ended = false;               // the level's result is in
};

class RunReport : public Managers::EventObserver {
 public:
  explicit RunReport(engine::Runtime& runtime) : runtime_(runtime) {}

  void onEventRaised(std::string_view event, const Managers::EventPayload& payload) override;
  void onSceneLoaded(int buildIndex);
  // Once after every frame: counts it and follows the standings until the result is in.
  void onFrameEnd();

  const std::vector<LevelReport>& levels() const { return levels_; }
  // The levels that ran at least one frame, in the order played: what the report lists.
  std::vector<const LevelReport*> played() const;
  std::string toJson() const;
  // Writes the whole document to `path`; false if it did not all reach the file.
  bool write(const std::string& path) const;

 private:
  void closeLevel();
  void readStandings(LevelReport& level);

  engine::Runtime& runtime_;
  std::vector<LevelReport> levels_;
  std::optional<std::chrono::steady_clock::time_point> levelWallStart_;
};

}  // namespace app
