#pragma once
// An empty component: it does nothing before its first frame nor on any frame. Kept so that
// a scene that places it still builds.
#include "engine/core/Component.h"

namespace Utilities {

class TEST : public engine::Component {
 protected:
  void onStart() override;
  void onUpdate() override;
};

}  // namespace Utilities
