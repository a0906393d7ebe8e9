#pragma once
// The analytics backend of this build: nothing leaves the machine. The start is one log
// line; the tracking prompt is answered at once with `autoAnswer`, or, with answerAtOnce
// off, held until answerPending() (a test playing the user).
#include <vector>

#include "engine/services/AnalyticsBackend.h"

namespace engine::services {

class LocalAnalyticsBackend : public AnalyticsBackend {
 public:
  bool answerAtOnce = true;
  TrackingStatus autoAnswer = TrackingStatus::Denied;  // nothing is tracked here anyway

  void start(std::string_view platformName) override;
  void requestTrackingAuthorization(Answer answer) override;

  size_t pendingCount() const { return pending_.size(); }
  // Answers every held prompt, oldest first; false if none was held.
  bool answerPending(TrackingStatus status);

 private:
  std::vector<Answer> pending_;
};

}  // namespace engine::services
