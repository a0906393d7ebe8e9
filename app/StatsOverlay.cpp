/*
 * Toggles a performance panel at the end of each frame and builds its objects on the first frame
 * that wants it shown. After that the same object tree is only switched active or inactive. The
 * tree is a canvas root holding a background panel, which holds the text that the statistics
 * component on the root is given to fill.
 */
#include "app/StatsOverlay.h"

#include "content/art/Palette.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/diagnostics/PerfomanceStats.h"

namespace app {

void StatsOverlay::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase != engine::FramePhase::EndOfFrame) return;
  const auto& input = engine::input::Input::of(runtime);
  if (input.keyDown(engine::input::Key::F3) ||
      input.gamepadButtonDown(engine::input::GamepadButton::Back))
    shown_ = !shown_;
  if (shown_ && !overlay_) build(runtime);
  // Before the first build there is nothing to hide, and setActive is called only when the state
  // differs.
  if (overlay_ && overlay_->activeSelf() != shown_) overlay_->setActive(shown_);
}

void StatsOverlay::build(engine::Runtime& r) {
  auto& root = r.createObject("PerformanceOverlay");
  r.keepAcrossScenes(root);
  auto& canvas = root.addComponent<engine::ui::Canvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.sortOrder = 1000;  // over every scene's HUD and screens
  root.addComponent<engine::ui::UiRect>().stretchToParent();

  auto& panel = r.createObject("Panel", &root).addComponent<engine::ui::UiRect>();
  // Equal anchors pin the panel to the middle of the left edge, so sizeDelta is its whole size, in
  // units of the 1280 x 720 reference.
  panel.anchorMin = panel.anchorMax = panel.pivot = {0.0f, 0.5f};
  panel.anchoredPosition = {12.0f, 40.0f};
  panel.sizeDelta = {330.0f, 96.0f};
  auto& back = panel.object().addComponent<engine::ui::Image>();
  back.sprite = engine::ui::SpriteCache::of(r).get("Stats/Panel", [] {
    return engine::ui::SpritePainter::roundedPanel(
        64, 64, 14.0f, content::palette::rounded(content::palette::kNavy, 0.7f),
        engine::ui::SpritePainter::kWhite);
  });
  // Slicing keeps the rounded corners in shape when the 64 x 64 sprite is stretched to 330 x 96.
  back.type = engine::ui::ImageType::Sliced;
  back.pointerTarget = false;

  auto& area = r.createObject("Figures", &panel.object()).addComponent<engine::ui::UiRect>();
  area.stretchToParent();
  // The insets leave 306 x 80 of the panel for the text.
  area.setOffsetMin({12.0f, 8.0f});
  area.setOffsetMax({-12.0f, -8.0f});
  auto& text = area.object().addComponent<engine::ui::Text>();
  text.outlineColour = content::palette::kUiNavy;
  text.fontSize = 21.0f;
  text.alignment = engine::ui::TextAlign::TopLeft;
  text.outlineWidth = 1.5f;
  text.pointerTarget = false;

  root.addComponent<Utilities::PerfomanceStats>().frametimeDisplay = &text;
  // Setting this marks the overlay as built, so build runs once; the root is kept across scenes,
  // so the pointer outlives a scene load.
  overlay_ = &root;
}

}  // namespace app
