#pragma once
// Draws a straight line from this object to the rider's hand point once it is announced.
#include <array>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine::render {
class LineRenderer;
}

namespace Utilities {

class LinePositionSetter : public engine::Component {
 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONSendHandPoint(engine::Transform* handPoint);

  engine::render::LineRenderer* _lineRenderer = nullptr;
  engine::ObjectHandle _playerHand;
  std::array<glm::vec3, 2> _linePositions{};
  bool _startTrack = false;
};

}  // namespace Utilities
