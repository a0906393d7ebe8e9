#pragma once
// The operating system's answer to the app-tracking permission prompt, and who hears it.
namespace engine::services {

enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };

class TrackingAuthorizationListener {
 public:
  virtual ~TrackingAuthorizationListener() = default;
  virtual void onTrackingNotDetermined() = 0;
  virtual void onTrackingRestricted() = 0;
  virtual void onTrackingDenied() = 0;
  virtual void onTrackingAuthorized() = 0;
};

}  // namespace engine::services
