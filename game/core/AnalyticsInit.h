#pragma once
// Starts analytics shortly after start-up. On iOS the app-tracking prompt comes first and
// any answer starts analytics; elsewhere it starts at once.
#include "engine/core/Component.h"
#include "engine/services/TrackingAuthorizationListener.h"

namespace Managers {

class AnalyticsInit : public engine::Component,
                      public engine::services::TrackingAuthorizationListener {
 public:
  static constexpr float kStartDelaySeconds = 0.25f;  // [Units: s] after the first frame

  void StartAnalytics();

  // The prompt's four answers; none changes what is started.
  void onTrackingNotDetermined() override { InitializeAnalytics(); }
  void onTrackingRestricted() override { InitializeAnalytics(); }
  void onTrackingDenied() override { InitializeAnalytics(); }
  void onTrackingAuthorized() override { InitializeAnalytics(); }

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void InitializeAnalytics();
};

}  // namespace Managers
