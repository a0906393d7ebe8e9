#pragma once
// On the start-up screen: P (or a pad's X) opens the playground instead of the first race.
#include "engine/core/Component.h"

namespace content {

class PlaygroundKey : public engine::Component {
 public:
  static constexpr int kPlaygroundIndex = 1;

 protected:
  void onUpdate() override;
};

}  // namespace content
