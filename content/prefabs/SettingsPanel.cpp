/*
 * Builds the hidden settings menu and hands back pointers to the parts a caller has to fill or
 * wire. One loop lays out the rows inside a framed panel, and the same index picks a row's name,
 * its height and its slot in the returned arrays. The value texts are left blank and no action is
 * attached to a button here, so the caller does both before it activates the root.
 */
#include "content/prefabs/SettingsPanel.h"

#include <iterator>
#include <memory>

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
constexpr int kPanelSortOrder = 950;  // over the pause panel
// Row buttons are 54 high, so this step leaves 4 between rows. The eight rows run from y 222 down
// to 222 - 7 * 58 = -184, clear of Back at -282; a ninth would sit at -242 and overlap it.
constexpr float kRowStep = 58.0f;     // [Units: canvas units]

using panel::element;
using panel::sliced;

engine::ui::Text& text(Runtime& r, SceneObject& parent, const char* value, float size,
                       vec2 position, vec2 box, engine::ui::TextAlign align) {
  auto& t = panel::label(r, parent, value, size, position, box);
  t.alignment = align;
  return t;
}

engine::ui::Button& button(Runtime& r, SceneObject& parent, const char* name, vec2 position,
                           vec2 size) {
  // Back, the arrows and the value buttons all ask for this one key, so they share a sprite
  // whatever their size; a button with another look needs a key of its own.
  const auto sprite = engine::ui::SpriteCache::of(r).get("Menu/SettingsButton", [] {
    return SpritePainter::roundedPanel(96, 96, 30.0f, kUiAccent, SpritePainter::kWhite, 4.0f);
  });
  auto& rect = element(r, parent, name, position, size);
  sliced(rect, sprite);
  return panel::pressable(rect);
}

}  // namespace

SettingsPanel buildSettingsPanel(Runtime& r) {
  SettingsPanel panel;
  Runtime::BuildScope scope(r);
  auto& root = panel::menuRoot(r, "SettingsPanel", kPanelSortOrder, 0.35f);

  const auto navy = engine::ui::SpriteCache::of(r).get("Menu/SettingsFrame", [] {
    return SpritePainter::roundedPanel(96, 96, 28.0f, palette::rounded(palette::kNavy, 0.9f),
                                       SpritePainter::kWhite, 3.0f);
  });
  auto& frame = element(r, root, "Frame", {0.0f, 0.0f}, {640.0f, 680.0f});
  sliced(frame, navy);
  text(r, frame.object(), "SETTINGS", 52.0f, {0.0f, 295.0f}, {600.0f, 70.0f},
       engine::ui::TextAlign::Centre)
      .colour = kUiAccent;

  static constexpr const char* kNames[] = {"MUSIC",    "EFFECTS",  "QUALITY",  "FULLSCREEN",
                                           "JOYSTICK", "STEERING", "HUD SIZE", "DIFFICULTY"};
  // Catches a Row added without a name, but not a wrong order: kNames has to follow Row entry by
  // entry, as STEERING does for Sensitivity.
  static_assert(std::size(kNames) == SettingsPanel::kRowCount);
  for (int i = 0; i < SettingsPanel::kRowCount; ++i) {
    const float y = 222.0f - i * kRowStep;
    text(r, frame.object(), kNames[i], 32.0f, {-130.0f, y}, {300.0f, 54.0f},
         engine::ui::TextAlign::Left);
    auto& value = button(r, frame.object(), "Value", {165.0f, y}, {184.0f, 54.0f});
    panel.values[i] = &value;
    panel.valueTexts[i] = &text(r, value.object(), "", 30.0f, {0.0f, 2.0f}, {176.0f, 50.0f},
                                engine::ui::TextAlign::Centre);
    panel.less[i] = &button(r, frame.object(), "Less", {46.0f, y}, {46.0f, 54.0f});
    text(r, panel.less[i]->object(), "<", 32.0f, {0.0f, 2.0f}, {40.0f, 50.0f},
         engine::ui::TextAlign::Centre);
    panel.more[i] = &button(r, frame.object(), "More", {284.0f, y}, {46.0f, 54.0f});
    text(r, panel.more[i]->object(), ">", 32.0f, {0.0f, 2.0f}, {40.0f, 50.0f},
         engine::ui::TextAlign::Centre);
  }
  panel.back = &button(r, frame.object(), "BackButton", {0.0f, -282.0f}, {300.0f, 66.0f});
  text(r, panel.back->object(), "BACK", 36.0f, {0.0f, 2.0f}, {280.0f, 60.0f},
       engine::ui::TextAlign::Centre);
  root.setActive(false);
  panel.root = &root;
  return panel;
}

}  // namespace content
