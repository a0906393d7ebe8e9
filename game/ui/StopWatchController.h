#pragma once
// The race clock under the lap display: minutes, seconds and hundredths from "GO!" to the
// finish, where it freezes and stays on screen. It runs on the frames' times; at the finish
// it stops at the race time from GO itself, the time the standings and best times give.
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace UI {

class StopWatchController : public engine::Component {
 public:
  // "mm:ss:ff" of a race time: whole hours drop out, hundredths are truncated after the
  // time is rounded to whole milliseconds.
  static std::string FormatTime(float seconds);

  float currentTime() const { return _currentTime; }  // [Units: s]
  bool running() const { return _started; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart();
  void ONRaceEnded();

  engine::ui::Text* _stopWatchText = nullptr;
  float _currentTime = 0.0f;  // [Units: s]
  bool _started = false;
  double _startTime = 0.0;  // [Units: s] game time of GO
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
};

}  // namespace UI
