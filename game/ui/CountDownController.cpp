/*
 * A single routine, started by the camera-switch event, drives one label: it holds each digit in
 * white, beeps, fades it, then shows "GO!" and raises the level start. Without a label the waits,
 * the beeps and the level start still run, so the race does not depend on the text.
 */
#include "game/ui/CountDownController.h"

#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"

namespace UI {

void CountDownController::onStart() {
  _countDownText = object().componentOnChild<engine::ui::Text>(0);
  // The scene's colour is where each fade ends, so it is read here, before the routine first
  // paints the label white.
  if (_countDownText) _fadedColor = _countDownText->colour;
  Managers::EventManager::Instance()->ONStartCameraSwitch.subscribe(
      this, &CountDownController::ONStartCameraSwitch);
}

void CountDownController::ONStartCameraSwitch() {
  startRoutine(CountDownRoutine());
}

engine::Routine CountDownController::CountDownRoutine() {
  const glm::vec4 white(1.0f);
  auto show = [this, white](const char* text) {
    if (!_countDownText) return;
    _countDownText->setText(text);
    _countDownText->colour = white;
  };
  co_await engine::wait(1.0f);
  for (const char* number : {"3", "2", "1"}) {
    show(number);
    co_await engine::wait(0.35f);
    Managers::AudioManager::Instance()->PlayCountDown();
    // A digit takes 0.35 s of hold plus this 0.5 s fade, so "GO!" comes roughly 1 + 3 * 0.85 =
    // 3.55 s after the switch.
    for (EasedRamp ramp(0.5f); ramp.step(time().deltaTime);) {
      if (_countDownText) {
        const float s = ramp.fraction();
        _countDownText->colour = white + (_fadedColor - white) * s;
      }
      co_await engine::nextFrame();
    }
  }
  if (_countDownText) _countDownText->setText("GO!");
  Managers::AudioManager::Instance()->PlayCountDown();
  if (_countDownText) _countDownText->colour = white;
  Managers::EventManager::Instance()->OnONLevelStart();
  co_await engine::wait(0.5f);
  if (_countDownText) _countDownText->object().setActive(false);
}

}  // namespace UI
