/*
 * Stands in for a real analytics service by logging the start and answering tracking prompts
 * itself, at once or on demand.
 */
#include "engine/services/LocalAnalyticsBackend.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::services {

void LocalAnalyticsBackend::start(std::string_view platformName) {
  engine::log::info("Analytics started on " + std::string(platformName) +
                    " (local backend: nothing is sent)");
}

void LocalAnalyticsBackend::requestTrackingAuthorization(Answer answer) {
  if (answerAtOnce) {
    answer(autoAnswer);
    return;
  }
  pending_.push_back(std::move(answer));
}

// Prompts held while these answers run land in the emptied list and wait for the next call.
bool LocalAnalyticsBackend::answerPending(TrackingStatus status) {
  if (pending_.empty()) return false;
  std::vector<Answer> answers;
  answers.swap(pending_);  // an answer may ask again
  for (Answer& a : answers) a(status);
  return true;
}

}  // namespace engine::services
