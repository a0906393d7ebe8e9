/*
 * Polls the keys once per frame and funnels view changes through Select, which stores the view in
 * _view and then sets camera priorities, enabled controls, the slalom and its end screens to
 * match. onStart makes the same call, so the scene begins in a consistent state. refreshTexts
 * rebuilds the tabs and help line from _view and the gizmos' state, so it has to run after either
 * changes. Most pointers are optional and checked before use.
 */
#include "content/scenes/PlaygroundDirector.h"

#include "content/scenes/SlalomFinish.h"
#include "engine/audio/AudioSource.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/boat/BoatControls.h"
#include "game/boat/BoatPadControls.h"
#include "game/core/GameManager.h"
#include "game/diagnostics/MaxLodOption.h"
#include "game/player/PlayerMovement.h"
#include "game/race/WaypointGizmos.h"

namespace content {

void PlaygroundDirector::onStart() {
  Managers::AudioManager::Instance()->PlayMusic(true);
  for (engine::audio::AudioSource* loop : loops)
    if (loop) loop->play();
  Select(_view);
}

void PlaygroundDirector::onUpdate() {
  using engine::input::Key;
  const auto& input = engine::input::Input::of(runtime());
  // Listed in the order of the View enum, because the index found here is passed to Select as the
  // view.
  const Key keys[ViewCount] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4};
  for (int v = 0; v < ViewCount; ++v)
    if (input.keyDown(keys[v])) Select(v);
  // Wraps round: from Waypoints, (3 + 1) % 4 gives 0, the slalom.
  if (input.keyDown(Key::Tab) || input.gamepadButtonDown(engine::input::GamepadButton::Y))
    Select((_view + 1) % ViewCount);
  if (input.keyDown(Key::G) && gizmos) {
    gizmos->toggle();
    refreshTexts();
  }
  if (seaDetail && input.keyDown(Key::Num9)) seaDetail->DecreaseLevel();
  if (seaDetail && input.keyDown(Key::Num0)) seaDetail->IncreaseLevel();
  if (input.keyDown(Key::R)) Managers::GameManager::Instance()->ReloadLevel();
  // Once the slalom is over, its end screen's button takes the bottom of the window: the
  // controls' panel makes room for it there.
  if (controlsText && slalomMover) {
    const bool over = slalomMover->hasHit() || (slalomFinish && slalomFinish->finished());
    engine::SceneObject* panel = controlsText->object().parent();
    const bool shown = !(over && _view == Slalom);
    // Compared first so that setActive is called on a change, not every frame.
    if (panel && panel->activeSelf() != shown) panel->setActive(shown);
  }
}

// The view must lie in 0 to ViewCount - 1: it is not checked here, and refreshTexts indexes views
// with it.
void PlaygroundDirector::Select(int view) {
  _view = view;
  for (int v = 0; v < ViewCount; ++v)
    if (views[v].camera)
      views[v].camera->setPriority(v == view ? kLiveCameraPriority : kIdleCameraPriority);
  if (boatControls) boatControls->setEnabled(view == Boat);
  if (padControls) padControls->setEnabled(view == Boat);
  if (joystick) joystick->setEnabled(view == Followers);
  if (joystickObject) joystickObject->setActive(view == Followers);
  // The slalom runs only while watched, never again once it has finished, and a crash goes
  // on to its failure wherever one looks.
  if (slalomMover) {
    const bool finished = slalomFinish && slalomFinish->finished();
    slalomMover->setEnabled(!finished && (view == Slalom || !slalomMover->canMove()));
  }
  if (slalomScreens) {
    slalomScreens->alpha = view == Slalom ? 1.0f : 0.0f;
    slalomScreens->interactable = slalomScreens->blocksPointer = view == Slalom;
  }
  // The course's lines come with its view; G still turns them off or on anywhere.
  if (gizmos && view == Waypoints && !gizmos->shown()) gizmos->setShown(true);
  // Comes last because the help line reads gizmos->shown(), which may just have changed.
  refreshTexts();
}

void PlaygroundDirector::refreshTexts() {
  if (tabsText) {
    std::string tabs;
    for (int v = 0; v < ViewCount; ++v) {
      if (v) tabs += "    ";
      const std::string tab = std::to_string(v + 1) + " " + views[v].title;
      tabs += v == _view ? "[" + tab + "]" : tab;
    }
    tabsText->text = tabs;
  }
  if (controlsText) {
    // A copy, so the lines appended below don't pile up in the stored controls text.
    std::string help = views[_view].controls;
    help += "\nG waypoint lines " + std::string(gizmos && gizmos->shown() ? "(on)" : "(off)") +
            "    R restart    F3 stats";
    controlsText->text = help;
  }
}

}  // namespace content
