#pragma once
// A screen tap area that reports its index while the level runs.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class TouchInput : public engine::Component {
 public:
  int index = 0;  // scene value
  void OnScreenTap();

 protected:
  void onStart() override;

 private:
  void ONLevelEnd(bool isSuccess);
  engine::ui::Button* _button = nullptr;
  engine::ui::ListenerId _listener = 0;
};
