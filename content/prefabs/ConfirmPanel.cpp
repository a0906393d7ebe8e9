/*
 * Builds a two-button question as a menu canvas: a navy frame holding the question, with both
 * buttons side by side beneath it. The canvas is switched off once filled, and the returned struct
 * carries plain pointers to it and its buttons. No press handler is attached here, so the caller
 * must wire both buttons.
 */
#include "content/prefabs/ConfirmPanel.h"

#include <memory>

#include "content/art/Palette.h"
#include "content/prefabs/PanelParts.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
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
using panel::label;
using panel::sliced;

}  // namespace

ConfirmPanel buildConfirmPanel(Runtime& r, const char* name, const char* question,
                               const char* backText, const char* goText) {
  ConfirmPanel panel;
  Runtime::BuildScope scope(r);
  auto& root = panel::menuRoot(r, name, kPanelSortOrder, 0.45f);
  // Looked up by one fixed name for every question, so the painter uses none of the arguments.
  const auto navy = engine::ui::SpriteCache::of(r).get("Menu/ConfirmFrame", [] {
    return SpritePainter::roundedPanel(96, 96, 28.0f, palette::rounded(palette::kNavy, 0.7f),
                                       SpritePainter::kWhite, 3.0f);
  });
  auto& frame = element(r, root, "Frame", {0.0f, 0.0f}, {560.0f, 300.0f});
  sliced(frame, navy);
  label(r, frame.object(), question, 48.0f, {0.0f, 62.0f}, {520.0f, 80.0f}).colour = kUiAccent;
  // Centres 260 apart and widths of 220 leave 40 between the buttons.
  panel.back = &panel::button(r, frame.object(), "BackButton", backText, {-130.0f, -70.0f},
                              {220.0f, 80.0f});
  panel.go = &panel::button(r, frame.object(), "GoButton", goText, {130.0f, -70.0f},
                            {220.0f, 80.0f});
  root.setActive(false);
  panel.root = &root;
  return panel;
}

}  // namespace content
