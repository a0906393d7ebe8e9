#pragma once
// Checks the engine's quality level once a frame (Utility::CheckQualityLevel), after every
// update and before the frame is drawn, so that a level set during a frame is announced in
// that frame. A runtime service rather than a component: it needs no object in any scene.
#include "engine/core/FrameOrder.h"

namespace Utilities {

class QualityLevelWatch : public engine::RuntimeSystem {
 public:
  // The runtime's watch, added on first use.
  static QualityLevelWatch& of(engine::Runtime& runtime);

  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
};

}  // namespace Utilities
