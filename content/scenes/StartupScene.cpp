#include "content/scenes/StartupScene.h"

#include <algorithm>
#include <cmath>

#include "content/art/Palette.h"
#include "content/scenes/HorseLogoImage.h"
#include "content/scenes/PlaygroundKey.h"
#include "content/scenes/SettingsKey.h"
#include "content/scenes/TitleMenu.h"
#include "content/scenes/TitleOpener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/AnalyticsInit.h"
#include "game/core/LoadingManager.h"
#include "game/core/LoadingScreen.h"
#include "game/scenery/TrovaleskAnimation.h"

namespace content {
namespace {

using engine::Runtime;
using engine::SceneObject;

engine::ui::UiRect& rect(Runtime& r, SceneObject& parent, const char* name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size) {
  auto& rect = r.createObject(name, &parent).addComponent<engine::ui::UiRect>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

// The sky of the art direction, zenith to horizon, as a tall thin gradient.
std::shared_ptr<engine::ui::Sprite> skyGradient() {
  const glm::vec3 zenith(palette::rounded(palette::kSkyZenith));
  const glm::vec3 horizon(palette::rounded(palette::kSkyHorizon));
  const int height = 256;
  auto sprite = std::make_shared<engine::ui::Sprite>("StartupSky", 2, height);
  for (int y = 0; y < height; ++y) {
    const float t = std::pow(static_cast<float>(y) / (height - 1), 0.8f);
    const glm::vec3 c = glm::mix(zenith, horizon, t);
    for (int x = 0; x < 2; ++x)
      for (int k = 0; k < 4; ++k)
        sprite->row(y)[x * 4 + k] =
            static_cast<uint8_t>(std::lround((k < 3 ? c[k] : 1.0f) * 255.0f));
  }
  return sprite;
}

}  // namespace

void buildStartupScene(Runtime& r) {
  // The UI is drawn as a camera's overlay; the sky picture covers whatever it sees.
  auto& camera = r.createObject("MainCamera");
  camera.addComponent<engine::Camera>();
  camera.addComponent<engine::audio::SoundListener>();

  auto& canvas = r.createObject("StartupCanvas");
  canvas.addComponent<engine::ui::Canvas>().referenceResolution = {1280.0f, 720.0f};
  canvas.addComponent<engine::ui::UiRect>().stretchToParent();

  auto& sky = rect(r, canvas, "Sky", {0.5f, 0.5f}, {0, 0}, {0, 0});
  sky.stretchToParent();
  sky.object().addComponent<engine::ui::Image>().sprite = skyGradient();

  // The logo: the horse drops in from above the screen and swings; the name pops up under it.
  auto& logo = rect(r, canvas, "TrovaleskLogo", {0.5f, 0.5f}, {0, 40}, {600, 520});
  auto& horse = rect(r, logo.object(), "Horse", {0.5f, 0.5f}, {0, 620}, {300, 300});
  horse.object().addComponent<HorseLogoImage>(256);
  auto& name = rect(r, logo.object(), "TrovaleskText", {0.5f, 0.5f}, {0, -130}, {600, 110});
  name.transform().setLocalScale(glm::vec3(0.0f));
  auto& title = name.object().addComponent<engine::ui::Text>();
  title.outlineColour = palette::kUiNavy;
  title.text = "Trovalesk";
  title.fontSize = 92.0f;
  title.outlineWidth = 5.0f;
  title.shadowColour = palette::rounded(palette::kNavy, 0.35f);
  title.shadowOffset = {0.0f, -5.0f};
  auto& animation = logo.object().addComponent<TrovaleskAnimation>();
  animation.horseYTarget = 70.0f;
  animation.horseRotationTime = 1.2f;

  // Nobody reports progress while the first level loads, so the label says no number.
  auto& loading = rect(r, canvas, "LoadingLabel", {0.5f, 0.0f}, {0, 56}, {600, 50});
  auto& label = loading.object().addComponent<engine::ui::Text>();
  label.outlineColour = palette::kUiNavy;
  label.text = "Loading...";
  label.fontSize = 30.0f;
  loading.object().addComponent<LoadingScreen>().loadingText = &label;

  // With the title menu, the logo leads to it (which has the playground and the settings);
  // without, the first race loads after it.
  if (TitleMenu::of(r)) {
    auto& boot = r.createObject("Boot");
    boot.addComponent<TitleOpener>().hiddenByMenu = {&logo.object(), &loading.object()};
    boot.addComponent<Managers::AnalyticsInit>();
    return;
  }

  // The way to the playground, for as long as the logo shows: in the loading label's size, so
  // it reads from across the room too.
  auto& hint = rect(r, canvas, "PlaygroundHint", {1.0f, 0.0f}, {-190, 34}, {360, 46});
  auto& hintLabel = hint.object().addComponent<engine::ui::Text>();
  hintLabel.outlineColour = palette::kUiNavy;
  hintLabel.text = "P: playground";
  hintLabel.fontSize = 32.0f;
  hint.object().addComponent<PlaygroundKey>();
  auto& settingsHint = rect(r, canvas, "SettingsHint", {1.0f, 0.0f}, {-190, 82}, {360, 46});
  auto& settingsLabel = settingsHint.object().addComponent<engine::ui::Text>();
  settingsLabel.outlineColour = palette::kUiNavy;
  settingsLabel.text = "S: settings";
  settingsLabel.fontSize = 32.0f;
  settingsHint.object().addComponent<SettingsKey>();

  auto& boot = r.createObject("Boot");
  boot.addComponent<Managers::LoadingManager>();
  boot.addComponent<Managers::AnalyticsInit>();
}

}  // namespace content
