#pragma once
// Applies the settings that belong to the run's devices: the music and effects volumes to the
// sound, the quality level to the picture (the engine's quality level has no other writer;
// the sea and every other reader follow it from there). Told by the settings model.
#include "content/settings/SettingsModel.h"
#include "engine/core/FrameOrder.h"

namespace content {

class SettingsDevices : public engine::RuntimeSystem {
 public:
  // Applies the model's settings at once, and each change after.
  SettingsDevices(engine::Runtime& runtime, SettingsModel& model);
  void onPhase(engine::FramePhase, engine::Runtime&) override {}

 private:
  SettingsModel::Subscription subscription_;
};

}  // namespace content
