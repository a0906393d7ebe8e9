#pragma once
// Announces the turn ahead each time the player's craft enters it.
#include "engine/core/Component.h"
#include "game/race/SignDirection.h"

namespace UI {

class TurnSignTrigger : public engine::Component {
 public:
  SignDirection direction = SignDirection::Left;

 protected:
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace UI
