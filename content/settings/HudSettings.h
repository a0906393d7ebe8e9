#pragma once
// Applies the HUD's settings to a scene's HUD: its size to the canvas, and the joystick's side
// and steering sensitivity to the on-screen joystick. It sits in the scene it serves and
// follows every change of the settings for as long as the scene lives.
#include "content/settings/SettingsModel.h"
#include "engine/core/Component.h"

namespace engine::ui {
class Canvas;
}

namespace content {

class HudSettings : public engine::Component {
 public:
  engine::ui::Canvas* canvas = nullptr;      // scaled by the HUD size; none: left as built
  engine::SceneObject* joystick = nullptr;   // the on-screen joystick (its view and stick)

 protected:
  void onStart() override;

 private:
  void apply(const GameSettings& now, SettingsChange what);
  SettingsModel::Subscription subscription_;
};

}  // namespace content
