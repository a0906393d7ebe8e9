#pragma once
// Owns the two nitro canisters and their three spots each (children 0-2 and 3-5; the
// canisters are children 6 and 7) and puts a taken canister back at its next spot.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace Utilities {

class NosMaster : public engine::Component {
 public:
  void PopulateNitrousObjects();

 protected:
  void onStart() override;

 private:
  void ONNitrousActivate(bool isActive);
  engine::Routine NitrousResetDelay(int index);

  std::vector<glm::vec3> _randomPositionsFirst;
  std::vector<glm::vec3> _randomPositionsSecond;
  std::vector<engine::ObjectHandle> _nitrousObjects;
  int _activeCounter = 0;
  int _positionIndexFirst = 0;
  int _positionIndexSecond = 0;
};

}  // namespace Utilities
