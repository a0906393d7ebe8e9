#include "content/prefabs/TitlePanel.h"

#include "content/art/Palette.h"
#include "content/prefabs/PanelParts.h"
#include "engine/core/Runtime.h"

namespace content {
namespace {

// Under the pause, settings and quit panels, which may open over it.
constexpr int kPanelSortOrder = 880;
constexpr float kButtonStep = 88.0f;  // [Units: canvas units] from one button to the next

}  // namespace

TitlePanel buildTitlePanel(engine::Runtime& r) {
  TitlePanel panel;
  engine::Runtime::BuildScope scope(r);
  // The start-up screen's sky shows through: a light veil only.
  auto& root = panel::menuRoot(r, "TitlePanel", kPanelSortOrder, 0.12f);
  auto& name = panel::label(r, root, "WAKE RIDER", 96.0f, {0.0f, 262.0f}, {900.0f, 130.0f});
  name.colour = palette::kUiAccent;
  name.shadowColour = palette::rounded(palette::kNavy, 0.35f);
  name.shadowOffset = {0.0f, -5.0f};

  static constexpr const char* kNames[] = {"RaceButton", "TimeTrialButton", "PlaygroundButton",
                                           "SettingsButton", "QuitButton"};
  static constexpr const char* kTexts[] = {"RACE", "TIME TRIAL", "PLAYGROUND", "SETTINGS",
                                           "QUIT"};
  for (int i = 0; i < TitlePanel::kChoiceCount; ++i)
    panel.buttons[i] = &panel::button(r, root, kNames[i], kTexts[i],
                                      {0.0f, 126.0f - i * kButtonStep}, {400.0f, 76.0f});
  root.setActive(false);
  panel.root = &root;
  return panel;
}

}  // namespace content
