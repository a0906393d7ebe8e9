#pragma once
// The ghost: a see-through jet ski and rider that ride a replay's path (GhostTrack) in step
// with the race's clock. It has no body and no trigger, so racers pass through it, and it
// moves only in the presentation step, which headless runs never enter: the race cannot see
// it. GhostSpawner puts one into each race on the replay's course.
#include <memory>

#include "content/replay/GhostTrack.h"
#include "engine/core/Component.h"
#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace content {

class GhostRider : public engine::Component {
 public:
  std::shared_ptr<const GhostTrack> track;
  double loadTime = 0.0;                 // [Units: s] game time when the race level was loaded
  engine::SceneObject* model = nullptr;  // the jet ski inside, which leans

  // [Limit: 0..1] how much of the ghost shows over what is behind it
  static constexpr float kOpacity = 0.3f;

 protected:
  void onPresent() override;
};

// Builds the ghost (a root that takes the craft's pose, the jet ski and its rider inside)
// with its see-through look.
GhostRider& buildGhost(engine::Runtime& runtime, std::shared_ptr<const GhostTrack> track,
                       double loadTime);

class GhostSpawner : public engine::RuntimeSystem {
 public:
  GhostSpawner(engine::Runtime& runtime, std::shared_ptr<const GhostTrack> track);
  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

 private:
  std::shared_ptr<const GhostTrack> track_;
  bool due_ = false;
  double loadTime_ = 0.0;
};

}  // namespace content
