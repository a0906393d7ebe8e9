#pragma once
// The studio logo of the start-up scene: the horse drops into place and starts to swing,
// the name pops up under it, and the logo chime plays.
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine::ui {
class UiRect;
}

class TrovaleskAnimation : public engine::Component {
 public:
  static constexpr float kSwingDegrees = 15.0f;  // [Units: deg] either side of upright
  static constexpr int kSwingLoops = 30;         // swings there and back after the first tilt

  float horseYTarget = 0.0f;       // [Units: canvas units] anchored y the horse drops to
  float horseRotationTime = 1.0f;  // [Units: s] [Limit: > 0] one swing from side to side

  const engine::tween::TweenHandle& horseRotationTween() const { return _horseRotationTween; }

 protected:
  void onStart() override;
  void onDisable() override;

 private:
  void HorseRotationLoop();
  void PlaySfx();

  engine::ui::UiRect* _horse = nullptr;          // child 0
  engine::ui::UiRect* _trovaleskText = nullptr;  // child 1
  engine::tween::TweenHandle _horseRotationTween;
};
