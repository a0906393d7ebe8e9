#pragma once
// "Quit the game?" for the whole run: one confirm panel, asked from the pause panel and the
// title menu alike, on the menu stack with "BACK" focused (quitting cannot be taken back).
// Left and Right go between its two buttons, side by side as they are.
#include "content/prefabs/ConfirmPanel.h"
#include "engine/core/FrameOrder.h"

namespace content {

class QuitQuestion : public engine::RuntimeSystem {
 public:
  static QuitQuestion& of(engine::Runtime& runtime);

  void ask(engine::Runtime& runtime);
  const ConfirmPanel& panel() const { return panel_; }

  void onPhase(engine::FramePhase, engine::Runtime&) override {}

 private:
  ConfirmPanel panel_;
};

}  // namespace content
