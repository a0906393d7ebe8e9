/*
 * Delays the start-up call, then branches by platform: the iPhone path only asks for permission
 * and leaves initialization to the listener callbacks, which end in InitializeAnalytics, while
 * other platforms initialize directly.
 */
#include "game/core/AnalyticsInit.h"

#include "engine/core/Runtime.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"
#include "engine/tween/Tweens.h"

namespace Managers {

using engine::services::Analytics;

void AnalyticsInit::onStart() {
  // The callback holds a handle, not a raw pointer, so a component destroyed during the delay is
  // skipped.
  engine::Handle<AnalyticsInit> self(this);
  engine::tween::delayedCall(kStartDelaySeconds, [self] {
    if (AnalyticsInit* init = self.get()) init->StartAnalytics();
  }).linkTo(*this);
}

void AnalyticsInit::StartAnalytics() {
  Analytics& analytics = Analytics::of(runtime());
  if (engine::services::Platform::of(runtime()).running() ==
      engine::services::RuntimePlatform::IPhone)
    analytics.requestTrackingAuthorization(*this);
  else
    analytics.initialize();
}

void AnalyticsInit::InitializeAnalytics() {
  Analytics::of(runtime()).initialize();
}

void AnalyticsInit::onDestroy() {
  // The start-up scene may go while the prompt is still up; the answer must still start.
  if (Analytics* analytics = runtime().system<Analytics>()) analytics->forgetListener(*this);
}

}  // namespace Managers
