#include "content/prefabs/PausePanel.h"

#include <memory>
#include <vector>

#include "content/art/Palette.h"
#include "content/prefabs/PanelParts.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace content {
namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::ui::Image;
using engine::ui::SpritePainter;
using glm::vec2;
using glm::vec4;

using palette::kUiAccent;
// Over the pause panel only the performance overlay draws.
constexpr int kPanelSortOrder = 900;
constexpr float kButtonStep = 96.0f;  // [Units: canvas units] from one button to the next
constexpr float kBackdropAlpha = 0.6f;
constexpr float kFrameAlpha = 0.96f;

using panel::element;
using panel::label;
using panel::sliced;

}  // namespace

PausePanel buildPausePanel(Runtime& r, bool withMenu) {
  PausePanel panel;
  Runtime::BuildScope scope(r);
  // The game stays in view around the panel, dimmed; under the frame it is all but gone, so
  // the count-down's big "3", a hint or a "LEVEL FAILED" behind never reads through "PAUSED"
  // (kCover).
  auto& root = panel::menuRoot(r, "PausePanel", kPanelSortOrder, kBackdropAlpha);

  // One more button makes the frame one step taller, everything else where it was.
  const float extra = withMenu ? kButtonStep : 0.0f;
  const auto navy = engine::ui::SpriteCache::of(r).get("Menu/PauseFrame", [] {
    return SpritePainter::roundedPanel(96, 96, 28.0f, palette::rounded(palette::kNavy, kFrameAlpha),
                                       SpritePainter::kWhite, 3.0f);
  });
  // A little under the centre, so the first race's hint at the top keeps clear of it.
  auto& frame = element(r, root, "Frame", {0.0f, -12.0f}, {460.0f, 520.0f + extra});
  sliced(frame, navy);
  label(r, frame.object(), "PAUSED", 64.0f, {0.0f, 196.0f + extra * 0.5f}, {440.0f, 90.0f})
      .colour = kUiAccent;

  struct Entry {
    PausePanel::Choice choice;
    const char* name;
    const char* text;
  };
  std::vector<Entry> entries = {{PausePanel::Resume, "ResumeButton", "RESUME"},
                                {PausePanel::Restart, "RestartButton", "RESTART LEVEL"},
                                {PausePanel::Settings, "SettingsButton", "SETTINGS"}};
  if (withMenu) entries.push_back({PausePanel::Menu, "MenuButton", "MENU"});
  entries.push_back({PausePanel::Quit, "QuitButton", "QUIT"});
  for (size_t i = 0; i < entries.size(); ++i) {
    const float y = 92.0f + extra * 0.5f - static_cast<float>(i) * kButtonStep;
    auto& button =
        panel::button(r, frame.object(), entries[i].name, entries[i].text, {0.0f, y}, {360.0f, 80.0f});
    panel.buttons[entries[i].choice] = &button;
    panel.order.push_back(&button);
  }
  root.setActive(false);
  panel.root = &root;
  return panel;
}

}  // namespace content
