#pragma once
// Keys held by the command line (--hold-key), for tests and pictures: from a game time, for
// some seconds of game time, exactly as if the player held them. Nothing is held otherwise.
#include <vector>

#include "engine/core/FrameOrder.h"
#include "engine/input/Key.h"

namespace app {

class ScriptedKeys : public engine::RuntimeSystem {
 public:
  struct Hold {
    engine::input::Key key = engine::input::Key::Unknown;
    double from = 0.0;     // [Units: s] [Limit: >= 0] game time of the press
    double seconds = 0.0;  // [Units: s] [Limit: >= 0] game time until the release
    bool down = false;
    bool done = false;
  };
  explicit ScriptedKeys(std::vector<Hold> holds) : holds_(std::move(holds)) {}
  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

 private:
  std::vector<Hold> holds_;
};

}  // namespace app
