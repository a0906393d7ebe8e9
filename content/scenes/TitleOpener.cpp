#include "content/scenes/TitleOpener.h"

#include "content/scenes/TitleMenu.h"
#include "engine/core/Runtime.h"

namespace content {

void TitleOpener::onCreate() {
  runtime().time().targetFrameRate = 60;
}

// Once the scene is whole, so that the logo is there to hide.
void TitleOpener::onStart() {
  startRoutine(opening());
}

engine::Routine TitleOpener::opening() {
  auto* menu = TitleMenu::of(runtime());
  if (!menu || !menu->takeStraightToMenu()) co_await engine::wait(kLogoSeconds);
  openMenu();
}

void TitleOpener::openMenu() {
  for (engine::SceneObject* o : hiddenByMenu) o->setActive(false);
  if (auto* menu = TitleMenu::of(runtime())) menu->open(runtime());
}

}  // namespace content
