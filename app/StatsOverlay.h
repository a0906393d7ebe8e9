#pragma once
// The developers' performance overlay in every scene: F3 shows and hides it (so does a
// pad's Back button), --stats starts with it shown. It lives on a canvas of its own that is
// kept across scene loads and drawn over everything; it is built the first time it is shown,
// so a run that never shows it has not one object more than a run without it.
#include "engine/core/FrameOrder.h"

namespace engine {
class SceneObject;
}

namespace app {

class StatsOverlay : public engine::RuntimeSystem {
 public:
  explicit StatsOverlay(bool shown) : shown_(shown) {}

  bool shown() const { return shown_; }
  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

 private:
  void build(engine::Runtime& runtime);

  bool shown_;
  engine::SceneObject* overlay_ = nullptr;
};

}  // namespace app
