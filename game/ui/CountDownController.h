#pragma once
// The race's count-down: "3", "2", "1" fading on a label with a beep each, then "GO!" and
// the race start. Set off by the start camera's hand-over.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace UI {

class CountDownController : public engine::Component {
 protected:
  void onStart() override;

 private:
  void ONStartCameraSwitch();
  engine::Routine CountDownRoutine();

  engine::ui::Text* _countDownText = nullptr;
  glm::vec4 _fadedColor{1.0f};
};

}  // namespace UI
