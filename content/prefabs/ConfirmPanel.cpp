#include "content/prefabs/ConfirmPanel.h"

#include <memory>

#include "content/art/Palette.h"
#include "content/prefabs/PanelParts.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::ui::SpritePainter;
using glm::vec2;
using glm::vec4;

using palette::kUiAccent;
constexpr int kPanelSortOrder = 960;          // over the pause and settings panels

using panel::element;
using panel::sliced;

engine::ui::Text& label(Runtime& r, SceneObject& parent, const char* text, float size,
                        vec2 position, vec2 box) {
  auto& t = element(r, parent, "Label", position, box).object().addComponent<engine::ui::Text>();
  t.text = text;
  t.fontSize = size;
  t.outlineColour = palette::kUiNavy;
  t.outlineWidth = size * 0.085f;
  t.pointerTarget = false;
  return t;
}

engine::ui::Button& button(Runtime& r, SceneObject& parent, const char* name, const char* text,
                           float x) {
  static std::shared_ptr<const engine::ui::Sprite> sprite =
      SpritePainter::roundedPanel(96, 96, 36.0f, kUiAccent, SpritePainter::kWhite, 4.0f);
  auto& rect = element(r, parent, name, {x, -70.0f}, {220.0f, 80.0f});
  sliced(rect, sprite);
  auto& b = panel::pressable(rect);
  label(r, rect.object(), text, 36.0f, {0.0f, 2.0f}, {200.0f, 72.0f});
  return b;
}

}  // namespace

ConfirmPanel buildConfirmPanel(Runtime& r, const char* name, const char* question,
                               const char* backText, const char* goText) {
  ConfirmPanel panel;
  Runtime::BuildScope scope(r);
  auto& root = panel::menuRoot(r, name, kPanelSortOrder, 0.45f);
  static std::shared_ptr<const engine::ui::Sprite> navy = SpritePainter::roundedPanel(
      96, 96, 28.0f, palette::rounded(palette::kNavy, 0.7f), SpritePainter::kWhite, 3.0f);
  auto& frame = element(r, root, "Frame", {0.0f, 0.0f}, {560.0f, 300.0f});
  sliced(frame, navy);
  label(r, frame.object(), question, 48.0f, {0.0f, 62.0f}, {520.0f, 80.0f}).colour = kUiAccent;
  panel.back = &button(r, frame.object(), "BackButton", backText, -130.0f);
  panel.go = &button(r, frame.object(), "GoButton", goText, 130.0f);
  root.setActive(false);
  panel.root = &root;
  return panel;
}

}  // namespace content
