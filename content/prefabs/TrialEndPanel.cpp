/*
 * Builds the hidden end screen of a time trial, with the course name written in at once and the
 * two result texts left empty. The returned struct points at those texts and at the three buttons,
 * so the caller fills in the results and attaches the actions before it activates the root. The
 * canvas is not kept across scene loads, so these pointers are good only while its level is.
 */
#include "content/prefabs/TrialEndPanel.h"

#include <memory>

#include "content/art/Palette.h"
#include "content/prefabs/PanelParts.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Sprite.h"

namespace content {
namespace {

// Over the race HUD and its standings, under the pause, settings and quit panels.
constexpr int kPanelSortOrder = 860;
constexpr float kButtonStep = 84.0f;  // [Units: canvas units] from one button to the next

}  // namespace

TrialEndPanel buildTrialEndPanel(engine::Runtime& r, const std::string& courseName) {
  TrialEndPanel panel;
  engine::Runtime::BuildScope scope(r);
  // Nearly opaque: the standings are still on screen under it.
  auto& root = panel::menuRoot(r, "TrialEndPanel", kPanelSortOrder, 0.5f, /*keep=*/false);
  const auto navy = engine::ui::SpriteCache::of(r).get("Menu/TrialEndFrame", [] {
    return engine::ui::SpritePainter::roundedPanel(96, 96, 28.0f,
                                                   palette::rounded(palette::kNavy, 0.94f),
                                                   engine::ui::SpritePainter::kWhite, 3.0f);
  });
  auto& frame = panel::element(r, root, "Frame", {0.0f, 0.0f}, {600.0f, 560.0f});
  panel::sliced(frame, navy);
  panel::label(r, frame.object(), "TIME TRIAL", 56.0f, {0.0f, 222.0f}, {560.0f, 76.0f}).colour =
      palette::kUiAccent;
  panel::label(r, frame.object(), courseName.c_str(), 36.0f, {0.0f, 164.0f}, {560.0f, 50.0f});
  panel.time = &panel::label(r, frame.object(), "", 52.0f, {0.0f, 104.0f}, {560.0f, 70.0f});
  // The label helper takes no object name, so the two result texts are given theirs afterwards.
  panel.time->object().setName("Time");
  panel.best = &panel::label(r, frame.object(), "", 34.0f, {0.0f, 50.0f}, {560.0f, 50.0f});
  panel.best->object().setName("Best");
  // The buttons sit at y -30, -114 and -198. Each is 72 high, so 12 is left between them, and the
  // last ends at -234, inside the frame's lower edge at -280.
  panel.retry = &panel::button(r, frame.object(), "RetryButton", "RETRY", {0.0f, -30.0f},
                               {380.0f, 72.0f});
  panel.watchReplay = &panel::button(r, frame.object(), "WatchReplayButton", "WATCH REPLAY",
                                     {0.0f, -30.0f - kButtonStep}, {380.0f, 72.0f});
  panel.menu = &panel::button(r, frame.object(), "MenuButton", "MENU",
                              {0.0f, -30.0f - 2.0f * kButtonStep}, {380.0f, 72.0f});
  root.setActive(false);
  panel.root = &root;
  return panel;
}

}  // namespace content
