#pragma once
// The turn sign under the centre-top messages: one arrow picture drawn pointing right,
// mirrored for a left turn, shown for 2 s after each turn trigger. While "WRONG WAY" is up
// there is no arrow: one turn the sign says and another the arrow points would leave a
// player with two answers.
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

class WrongWaySign;

class TurnSignController : public engine::Component {
 public:
  static constexpr float kShowTime = 2.0f;  // [Units: s] a sign stays up this long

  const WrongWaySign* wrongWay = nullptr;  // scene value: none, no such rule

  void ONShowTurnSign(SignDirection direction);
  void TurnOffSign();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
  engine::Transform* _turnSign = nullptr;
  glm::vec3 rightScale{1.0f, 1.0f, 1.0f};
  glm::vec3 leftScale{-1.0f, 1.0f, 1.0f};
};

}  // namespace UI
