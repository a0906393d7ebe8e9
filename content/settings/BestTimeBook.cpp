/*
 * Holds the best times in memory and writes them to disk whenever one is beaten. Both record
 * methods store first and read the best back afterwards, so the outcome includes the time just
 * raced.
 */
#include "content/settings/BestTimeBook.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace content {

BestTimeBook::BestTimeBook(BestTimes bestTimes, std::filesystem::path saveTo)
    : bestTimes_(std::move(bestTimes)), saveTo_(std::move(saveTo)) {}

BestTimeBook* BestTimeBook::of(engine::Runtime& runtime) {
  return runtime.system<BestTimeBook>();
}

BestTimeBook::Outcome BestTimeBook::recordRace(const std::string& course,
                                               std::optional<double> raceSeconds) {
  Outcome outcome;
  if (raceSeconds && bestTimes_.record(course, *raceSeconds)) {
    outcome.newBest = true;
    save();
  }
  outcome.best = bestTimes_.best(course);
  return outcome;
}

BestTimeBook::Outcome BestTimeBook::recordTrial(const std::string& course,
                                                const BestTimes::Trial& trial) {
  Outcome outcome;
  if (bestTimes_.recordTrial(course, trial)) {
    outcome.newBest = true;
    save();
  }
  if (const auto best = bestTimes_.bestTrial(course)) outcome.best = best->seconds();
  return outcome;
}

void BestTimeBook::save() {
  std::string error;
  // The tests run left to right, so nothing is written when saving is off or the path is empty. A
  // failed write is only logged; the new best still stands for this run.
  if (saveBestTimes && !saveTo_.empty() && !bestTimes_.save(saveTo_, &error))
    engine::log::warning(error);
}

}  // namespace content
