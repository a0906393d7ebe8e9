#pragma once
// On the start-up screen: S (or a pad's Y) opens the settings panel. The start-up screen
// waits (game time stands still) until the panel is closed, so the first race does not
// start under it.
#include "engine/core/Component.h"

namespace content {

class SettingsKey : public engine::Component {
 protected:
  void onUpdate() override;
};

}  // namespace content
