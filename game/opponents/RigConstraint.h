#pragma once
// The opponent rider's hands-on-handlebar rig: a kick lets go for 1.5 s.
#include "engine/anim/RigConstraint.h"
#include "engine/core/Component.h"

namespace Opponents {

class RigConstraint : public engine::Component {
 public:
  bool isLeft = false;  // scene value; nothing depends on it
  bool IsLeft() const { return isLeft; }

  void HasBeenKicked();

 protected:
  void onStart() override;

 private:
  engine::Routine KickRoutine();
  engine::anim::RigConstraint* _rigConstraint = nullptr;
};

}  // namespace Opponents
