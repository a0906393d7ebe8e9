#pragma once
// Plays the playground's slalom for a demo or a headless run: it holds and releases the
// primary pointer (through the input queue, as a mouse would) so that the mover threads each
// gate's opening, then rides straight for the ramp. It presses where no control sits (the
// screen's right half).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class PlayerMovement;

namespace content {

class SlalomPilot : public engine::Component {
 public:
  struct Gate {
    float z = 0.0f;        // [Units: m] world z of the gate's row
    float centreX = 0.0f;  // [Units: m] world x of the opening's middle
  };

  PlayerMovement* mover = nullptr;
  std::vector<Gate> gates;            // in driving order (increasing z)
  float passMargin = 1.0f;            // [Units: m] past a row by this much, head for the next
  float deadBand = 0.4f;              // [Units: m] [Limit: >= 0] around the target: keep drifting
  glm::vec2 pressAt{960.0f, 360.0f};  // [Units: window px, y down]

  // Where the pilot steers for at world z (the next opening ahead, or 0 past the last).
  float targetX(float z) const;
  bool holding() const { return _holding; }

 protected:
  void onUpdate() override;

 private:
  bool _holding = false;
};

}  // namespace content
