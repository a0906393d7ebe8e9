#pragma once
// The analytics service: starts the backend once per run and relays the app-tracking
// prompt to a listener. The default backend is local (see LocalAnalyticsBackend.h).
#include <memory>
#include <vector>

#include "engine/core/FrameOrder.h"
#include "engine/services/AnalyticsBackend.h"

namespace engine {
class Runtime;
}

namespace engine::services {

class LocalAnalyticsBackend;

class Analytics : public RuntimeSystem {
 public:
  explicit Analytics(Runtime& runtime);
  ~Analytics() override;

  // The runtime's analytics service, added on first use.
  static Analytics& of(Runtime& runtime);

  // Replaces the backend (before the start; a started run keeps its backend).
  void setBackend(std::unique_ptr<AnalyticsBackend> backend);
  AnalyticsBackend& backend() { return *backend_; }
  // The backend as the local one, or nullptr when another was set.
  LocalAnalyticsBackend* localBackend();

  // Starts the backend; later calls do nothing, so two answers cannot start it twice.
  void initialize();
  bool initialized() const { return initialized_; }
  int initializeCalls() const { return initializeCalls_; }

  // Shows the tracking prompt; the answer goes to `listener`. A listener that goes away
  // before the answer calls forgetListener(); its answer then starts analytics itself, so
  // that leaving a scene during the prompt does not lose the start.
  void requestTrackingAuthorization(TrackingAuthorizationListener& listener);
  void forgetListener(const TrackingAuthorizationListener& listener);
  size_t trackingRequests() const { return requests_->size(); }

  void onPhase(FramePhase, Runtime&) override {}

 private:
  struct Request {
    TrackingAuthorizationListener* listener;  // nullptr once it has gone
    bool answered = false;
  };
  void answer(size_t request, TrackingStatus status);

  Runtime& runtime_;
  std::unique_ptr<AnalyticsBackend> backend_;
  // Shared with the answers given to the backend, which may call after this service is gone.
  std::shared_ptr<std::vector<Request>> requests_;
  bool initialized_ = false;
  int initializeCalls_ = 0;
};

}  // namespace engine::services
