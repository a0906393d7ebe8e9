#pragma once
// The alternative start: a pulsing button that starts the race when pressed.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"

namespace Utilities {

class StartButton : public engine::Component {
 public:
  void StartGame();

 protected:
  void onStart() override;

 private:
  glm::vec3 _scaleFactor{1.1f, 1.1f, 1.1f};
  engine::tween::TweenHandle _scaleTween;
  engine::ui::ListenerId _listener = 0;
};

}  // namespace Utilities
