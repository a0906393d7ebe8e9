/*
 * Passes analytics calls on to a replaceable backend and routes each tracking answer back to
 * whoever asked. A request is stored in a shared list before the backend sees it, and the callback
 * finds it again by index. Answers reach the listener, which decides whether to call initialize();
 * if the listener has gone, the service calls it instead.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Runtime.h"
#include "engine/services/LocalAnalyticsBackend.h"
#include "engine/services/Platform.h"

namespace engine::services {

Analytics::Analytics(Runtime& runtime)
    : runtime_(runtime),
      backend_(std::make_unique<LocalAnalyticsBackend>()),
      requests_(std::make_shared<std::vector<Request>>()) {}

Analytics::~Analytics() = default;

Analytics& Analytics::of(Runtime& runtime) {
  if (Analytics* a = runtime.system<Analytics>()) return *a;
  return runtime.addSystem<Analytics>(runtime);
}

void Analytics::setBackend(std::unique_ptr<AnalyticsBackend> backend) {
  if (backend && !initialized_) backend_ = std::move(backend);
}

LocalAnalyticsBackend* Analytics::localBackend() {
  return dynamic_cast<LocalAnalyticsBackend*>(backend_.get());
}

void Analytics::initialize() {
  // Counts the calls that have no effect too, unlike the flag below.
  ++initializeCalls_;
  if (initialized_) return;
  initialized_ = true;
  backend_->start(platformName(Platform::of(runtime_).running()));
}

void Analytics::requestTrackingAuthorization(TrackingAuthorizationListener& listener) {
  // An index stays valid when the vector grows, where a pointer to the element would not.
  const size_t index = requests_->size();
  requests_->push_back({&listener});
  // The weak pointer doubles as a life check: once the service and its list are gone, lock() fails
  // and `this` is not touched.
  std::weak_ptr<std::vector<Request>> requests = requests_;
  backend_->requestTrackingAuthorization([this, requests, index](TrackingStatus status) {
    if (requests.lock()) answer(index, status);  // the service is still there
  });
}

void Analytics::answer(size_t index, TrackingStatus status) {
  Request& request = (*requests_)[index];
  if (request.answered) return;  // one answer per prompt
  request.answered = true;
  // Copied out before the call, since a listener may ask again from its handler and make the
  // vector reallocate.
  TrackingAuthorizationListener* listener = request.listener;
  if (!listener) {
    initialize();
    return;
  }
  switch (status) {
    case TrackingStatus::NotDetermined:
      listener->onTrackingNotDetermined();
      break;
    case TrackingStatus::Restricted:
      listener->onTrackingRestricted();
      break;
    case TrackingStatus::Denied:
      listener->onTrackingDenied();
      break;
    case TrackingStatus::Authorized:
      listener->onTrackingAuthorized();
      break;
  }
}

void Analytics::forgetListener(const TrackingAuthorizationListener& listener) {
  // Entries are blanked rather than erased, because pending callbacks hold indices into this list.
  for (Request& request : *requests_)
    if (request.listener == &listener) request.listener = nullptr;
}

}  // namespace engine::services
