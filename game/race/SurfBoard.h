#pragma once
// A floating prop that rides the waves before the race and again after the player has come
// to rest, but not during the race.
#include "engine/core/Component.h"

namespace Skerry {
class Floater;
}

namespace Utilities {

class SurfBoard : public engine::Component {
 protected:
  void onStart() override;

 private:
  void ONLevelStart();
  void ONRaceEndStop();
  Skerry::Floater* _buoyant = nullptr;
};

}  // namespace Utilities
