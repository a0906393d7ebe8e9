#pragma once
// The start-up scene's loader: after a fixed pause it replaces the start-up scene with the
// first level.
#include "engine/core/Component.h"

namespace Managers {

class LoadingManager : public engine::Component {
 public:
  static constexpr int kFirstLevel = 2;          // build index loaded after the pause
  static constexpr float kLoadDelaySeconds = 2;  // [Units: s] time the logo gets on screen

 protected:
  void onCreate() override;

 private:
  engine::Routine LoadingRoutine();
};

}  // namespace Managers
