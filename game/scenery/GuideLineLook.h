#pragma once
// Shows the guide line's state: white dashes, lit green and wider while "_isOn" is set on
// its material.
#include "engine/core/Component.h"

namespace Utilities {

class GuideLineLook : public engine::Component {
 protected:
  void onLateUpdate() override;
};

}  // namespace Utilities
