/*
 * Sets the shared loading priority over the component's lifetime and builds the label text.
 */
#include "game/core/LoadingScreen.h"

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

void LoadingScreen::onEnable() {
  runtime().scenes().backgroundLoadingPriority = engine::LoadingPriority::Low;
}

// Tied to destruction, not to disabling: a screen that is merely disabled keeps the priority Low,
// and Normal is written whatever was set before.
void LoadingScreen::onDestroy() {
  runtime().scenes().backgroundLoadingPriority = engine::LoadingPriority::Normal;
}

std::string LoadingScreen::LoadText(float load) {
  const float percent = load * 100.0f;  // a 32-bit product, as the label always showed it
  return engine::format::substitute("{0}% Loading...", {engine::format::formatGeneral(percent)});
}

void LoadingScreen::SetLoad(float load) {
  if (loadingText) loadingText->setText(LoadText(load));
}
