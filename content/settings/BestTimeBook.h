#pragma once
// The courses' best race times for the run: what the end screens show and keep. A time that
// beats a course's best is kept, and saved unless `saveBestTimes` is off (a pilot's demo
// races count for their own run only) or there is no place to save (headless runs).
#include <filesystem>
#include <optional>
#include <string>

#include "content/settings/GameSettings.h"
#include "engine/core/FrameOrder.h"

namespace content {

class BestTimeBook : public engine::RuntimeSystem {
 public:
  explicit BestTimeBook(BestTimes bestTimes = {}, std::filesystem::path saveTo = {});

  // The run's book, or nullptr when the run has none (tests).
  static BestTimeBook* of(engine::Runtime& runtime);

  struct Outcome {
    std::optional<double> best;  // [Units: s] the course's best after this race
    bool newBest = false;
  };
  // `course`: BestTimes::key of the course as raced.
  Outcome recordRace(const std::string& course, std::optional<double> raceSeconds);
  // The same for a time trial, kept apart from the races' bests.
  Outcome recordTrial(const std::string& course, const BestTimes::Trial& trial);
  std::optional<BestTimes::Trial> bestTrial(const std::string& course) const {
    return bestTimes_.bestTrial(course);
  }
  bool saveBestTimes = true;
  bool anyBestTime() const { return !bestTimes_.empty(); }

  void onPhase(engine::FramePhase, engine::Runtime&) override {}

 private:
  void save();

  BestTimes bestTimes_;
  std::filesystem::path saveTo_;
};

}  // namespace content
