#pragma once
// Runs Auto quality in a window the player plays: feeds AutoQuality the real time of each
// frame that draws the sea (the course's opening after the logo, whose own frames draw no sea
// and say nothing of the level) and hands its choices to the settings model, which applies
// them and keeps the final one for this machine. A choice kept from an earlier run at the same
// window size is used as it is; at another size the level is measured again. Nothing happens
// while the player's own level is in force.
#include <glm/vec2.hpp>

#include "content/settings/AutoQuality.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/FrameOrder.h"

namespace content {

class AutoQualityDriver : public engine::RuntimeSystem {
 public:
  explicit AutoQualityDriver(SettingsModel& model) : model_(model) {}

  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
  // Between races: a slow race's step down is taken here.
  void onSceneUnloaded(engine::Runtime& runtime) override;
  void onPauseChanged(bool, engine::Runtime&) override { pick_.interrupt(); }

 private:
  void begin(engine::Runtime& runtime, glm::ivec2 size);
  void choose(engine::Runtime& runtime, bool keep);

  SettingsModel& model_;
  bool begun_ = false;
  glm::ivec2 size_{0, 0};
  AutoQuality pick_{1};
};

}  // namespace content
