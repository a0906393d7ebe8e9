#pragma once
// Announces the rider's hand point shortly after start-up, for the line drawn to it.
#include "engine/core/Component.h"

namespace Utilities {

class HandPointSender : public engine::Component {
 public:
  void SendHandPoint();

 protected:
  void onStart() override { callLater(&HandPointSender::SendHandPoint, 0.05f); }
};

}  // namespace Utilities
