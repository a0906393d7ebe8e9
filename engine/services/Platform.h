#pragma once
// The platform the game runs on. The build's own platform is detected; a test or a port can
// set another, so that platform-specific branches (the app-tracking prompt) can run here.
#include <string_view>

#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
}

namespace engine::services {

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IPhone };

// "Linux", "Windows", "macOS", "Android", "iOS".
std::string_view platformName(RuntimePlatform platform);

class Platform : public RuntimeSystem {
 public:
  // The runtime's platform service, added on first use.
  static Platform& of(Runtime& runtime);
  // The platform this binary was built for.
  static RuntimePlatform detect();

  RuntimePlatform running() const { return running_; }
  void setRunning(RuntimePlatform platform) { running_ = platform; }

  void onPhase(FramePhase, Runtime&) override {}

 private:
  RuntimePlatform running_ = detect();
};

}  // namespace engine::services
