/*
 * Tells the rest of the engine which platform it runs on, as a build-time choice that can be
 * overridden per runtime, and gives the display name for it.
 */
#include "engine/services/Platform.h"

#include "engine/core/Runtime.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine::services {

std::string_view platformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Linux:
      return "Linux";
    case RuntimePlatform::Windows:
      return "Windows";
    case RuntimePlatform::MacOS:
      return "macOS";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhone:
      return "iOS";
  }
  // Reached only by a value outside the enum.
  return "?";
}

Platform& Platform::of(Runtime& runtime) {
  if (Platform* p = runtime.system<Platform>()) return *p;
  return runtime.addSystem<Platform>();
}

// Android is tested first, as it would otherwise fall through to the Linux default.
// TARGET_OS_IPHONE is defined as 0 on macOS, so its value is tested and not its presence.
RuntimePlatform Platform::detect() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
  return RuntimePlatform::IPhone;
#else
  return RuntimePlatform::MacOS;
#endif
#elif defined(_WIN32)
  return RuntimePlatform::Windows;
#else
  return RuntimePlatform::Linux;
#endif
}

}  // namespace engine::services
