#pragma once
// Pausing the game from inside: Escape, P or a pad's Start pause and resume, losing the
// window's focus pauses, and the pause panel offers Resume, Restart level, Settings, Menu (in a
// run with the title menu) and Quit, which asks first (mouse, touch, Enter or pad A on the
// focused button), as a menu on the menu stack, which
// moves the focus and takes Escape, B, P and Start back to the race. The start-up screen
// does not pause. A headless run reads no devices and never pauses on its own; a scripted run
// (--pause-at, --restart-at, --settings-at) drives the same panel. A run that a script drives
// in a window (a screenshot, a UI dump, --levels) never pauses on focus loss: nobody is there
// to resume it, and another window may take the focus.
#include <cstddef>
#include <vector>

#include "content/prefabs/PausePanel.h"
#include "engine/core/FrameOrder.h"

namespace engine::ui {
class Button;
}

namespace app {

class PauseMenu : public engine::RuntimeSystem {
 public:
  // What a scripted run does at a game time, through the panel's own buttons.
  struct ScriptStep {
    double at = 0.0;        // [Units: s] [Limit: >= 0] game time at which the panel opens
    double seconds = 0.0;   // [Units: s] [Limit: >= 0] how long it stays open (wall time)
    bool restart = false;   // then Restart level instead of Resume
    bool settings = false;  // then Settings, and the settings panel stays open
  };

  PauseMenu(bool readDevices, std::vector<ScriptStep> script, bool pauseOnFocusLoss = true);

  bool open() const { return open_; }
  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

 private:
  void show(engine::Runtime& runtime);
  void hide(engine::Runtime& runtime);
  void choose(engine::Runtime& runtime, content::PausePanel::Choice choice);
  void readDevices(engine::Runtime& runtime);
  bool pausable(engine::Runtime& runtime) const;
  void runScript(engine::Runtime& runtime);
  void openScripted(engine::Runtime& runtime);

  bool readDevices_;
  bool pauseOnFocusLoss_;
  std::vector<ScriptStep> script_;  // in order of `at`
  size_t nextStep_ = 0;
  double scriptedOpenSeconds_ = -1.0;  // [Units: s] open by the script this long; < 0: not
  bool open_ = false;
  bool focused_ = true;
  bool openerSet_ = false;
  content::PausePanel panel_;
};

}  // namespace app
