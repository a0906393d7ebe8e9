#pragma once
// A jump ramp. While the player is airborne, the ramps stop being navigation obstacles so
// that the opponents' paths may cross them.
#include "engine/core/Component.h"

namespace engine::nav {
class NavObstacle;
}

namespace Utilities {

class Ramp : public engine::Component {
 protected:
  void onStart() override;

 private:
  void ONPlayerOnAir(bool onAir);
  engine::nav::NavObstacle* _navMeshObstacle = nullptr;
};

}  // namespace Utilities
