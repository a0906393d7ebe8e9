#pragma once
// The turn sign under the centre-top messages: one arrow picture drawn pointing right,
// mirrored for a left turn, shown for 2 s after each turn trigger.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/race/SignDirection.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class CanvasGroup;
}

namespace UI {

class TurnSignController : public engine::Component {
 public:
  static constexpr float kShowTime = 2.0f;  // [Units: s] a sign stays up this long

  void ONShowTurnSign(SignDirection direction);
  void TurnOffSign();

 protected:
  void onStart() override;

 private:
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
  engine::Transform* _turnSign = nullptr;
  glm::vec3 rightScale{1.0f, 1.0f, 1.0f};
  glm::vec3 leftScale{-1.0f, 1.0f, 1.0f};
};

}  // namespace UI
