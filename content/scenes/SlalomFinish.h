#pragma once
// The slalom's finish line, on the "Finish" volume: a mover that crosses it stops just past
// the line, takes its finished pose ("IsFinished") and, a moment later, ends the level as a
// success, so that the success screen answers a clean run as the fail screen answers a crash
// (the mover alone would run on past the finish for ever). A mover that already hit an
// obstacle is left to its failure.
#include "engine/core/Component.h"

class PlayerMovement;

namespace content {

class SlalomFinish : public engine::Component {
 public:
  float stopDelay = 0.6f;  // [Units: s] [Limit: >= 0] from the line to the stop
  float endDelay = 1.2f;   // [Units: s] [Limit: >= stopDelay] from the line to ONLevelEnd(true)

  bool finished() const { return _mover != nullptr; }

 protected:
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void Stop();
  void End();

  PlayerMovement* _mover = nullptr;
};

}  // namespace content
