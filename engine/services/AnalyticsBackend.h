#pragma once
// What actually records analytics. The game only ever talks to engine::services::Analytics;
// a backend is chosen once by the app. Backends keep their own settings and keys out of
// the game's code and files.
#include <functional>
#include <string_view>

#include "engine/services/TrackingAuthorizationListener.h"

namespace engine::services {

class AnalyticsBackend {
 public:
  using Answer = std::function<void(TrackingStatus)>;
  virtual ~AnalyticsBackend() = default;
  // Starts recording; called at most once per run.
  virtual void start(std::string_view platformName) = 0;
  // Shows the app-tracking prompt; `answer` runs on the main thread, once, when the user
  // has answered (possibly inside this call).
  virtual void requestTrackingAuthorization(Answer answer) = 0;
};

}  // namespace engine::services
