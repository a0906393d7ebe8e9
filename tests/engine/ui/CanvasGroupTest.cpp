/*
 * Builds a small UI tree with two nested CanvasGroups, then checks how the groups' alpha and input
 * flags reach the elements below them. The alpha tests go through Tree::drawnAlphas, which lays
 * the scene out again, builds a draw list and reads the result from its vertices. The input test
 * asks UiSystem directly, so it has to call layout itself after changing a flag.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using namespace engine::ui;
using ui_test::element;
using ui_test::screenCanvas;
using ui_test::solid;

namespace {

// canvas > hud (group) > panel (group) > icon (image), plus a sibling of the panel.
struct Tree {
  // The pointers below refer to components created inside this Runtime, so they are good only as
  // long as the Tree lives.
  Runtime r;
  CanvasGroup* hud;
  CanvasGroup* panel;
  Image* icon;
  Image* sibling;

  Tree() {
    auto& canvas = screenCanvas(r);
    UiRect& hudRect = element(r, canvas, "hud", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    hud = &hudRect.object().addComponent<CanvasGroup>();
    UiRect& panelRect = element(r, hudRect.object(), "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    panel = &panelRect.object().addComponent<CanvasGroup>();
    icon = &solid(element(r, panelRect.object(), "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                          {0, 0}, {50, 50}));
    sibling =
        &solid(element(r, hudRect.object(), "sibling", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}));
  }

  // Alpha of the first vertex drawn for each image (-1: not drawn).
  std::pair<int, int> drawnAlphas() {
    UiDrawList list;
    UiSystem::of(r).layout({1280, 720});
    UiSystem::of(r).buildDrawList(list);
    int iconAlpha = -1, siblingAlpha = -1;
    for (size_t q = 0; q < list.quadCount(); ++q) {
      // A quad takes four vertices, so q * 4 is its first one. Position tells the images apart:
      // the sibling starts at x 0, while the 50-wide centred icon starts at 640 - 25 = 615.
      const UiVertex& v = list.vertices()[q * 4];
      (v.position.x < 100 ? siblingAlpha : iconAlpha) = v.colour.w;
    }
    return {iconAlpha, siblingAlpha};
  }
};

}  // namespace

TEST(UiCanvasGroup, AlphaMultipliesDownTheTree) {
  struct Case {
    float hud, panel, iconColour;
    bool ignoreParents;
    int icon, sibling;  // expected 8-bit alphas, -1 for nothing drawn
  };
  // Alphas multiply as floats and are then rounded to 8 bits: 0.5 * 0.5 * 0.5 * 255 = 31.9 gives
  // 32. The sibling sees only the hud's factor, hence 128 in that row.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, false, 255, 255},
      {0.5f, 1.0f, 1.0f, false, 128, 128},  // the parent group fades both
      {0.5f, 0.5f, 1.0f, false, 64, 128},   // nested groups multiply
      {0.5f, 0.5f, 0.5f, false, 32, 128},   // and the image's own colour too
      {0.0f, 1.0f, 1.0f, false, -1, -1},    // hidden: nothing is drawn at all
      {1.0f, 0.0f, 1.0f, false, -1, 255},   // hiding the panel leaves its sibling alone
      {0.0f, 0.5f, 1.0f, true, 128, -1},    // a chain of its own ignores the hidden parent
  };
  for (const Case& c : cases) {
    // A fresh tree for each row, so no flag or alpha carries over from the row before.
    Tree t;
    t.hud->alpha = c.hud;
    t.panel->alpha = c.panel;
    t.panel->ignoreParentGroups = c.ignoreParents;
    t.icon->colour.w = c.iconColour;
    EXPECT_EQ(t.drawnAlphas(), std::make_pair(c.icon, c.sibling))
        << "hud " << c.hud << " panel " << c.panel << " colour " << c.iconColour;
  }
}

TEST(UiCanvasGroup, InactiveObjectsAndDisabledGroupsAreHandledLikeTheTreeSays) {
  Tree t;
  t.panel->object().setActive(false);
  EXPECT_EQ(t.drawnAlphas(), std::make_pair(-1, 255)) << "an inactive subtree is not drawn";
  t.panel->object().setActive(true);
  // Alpha 0 would hide the icon if the group still counted, so the 255 below can only come from
  // the group being skipped.
  t.panel->alpha = 0.0f;
  t.panel->setEnabled(false);
  EXPECT_EQ(t.drawnAlphas(), std::make_pair(255, 255)) << "a disabled group does nothing";
}

TEST(UiCanvasGroup, NonInteractableGroupsSilenceEveryButtonBelow) {
  Tree t;
  auto& button = t.icon->object().addComponent<Button>();
  UiSystem& ui = UiSystem::of(t.r);
  ui.layout({1280, 720});
  // Baseline: the window's centre hits the icon's button before any flag is changed.
  ASSERT_EQ(ui.buttonAt({640, 360}), &button);

  t.hud->interactable = false;
  ui.layout({1280, 720});
  EXPECT_EQ(ui.buttonAt({640, 360}), nullptr) << "gated by a group two levels up";
  EXPECT_FALSE(ui.canClick(button));
  EXPECT_TRUE(ui.pointerOverUi({640, 360})) << "it still covers the world underneath";

  // Restored first, so that what follows is caused by the panel's flag alone.
  t.hud->interactable = true;
  t.panel->blocksPointer = false;
  ui.layout({1280, 720});
  // The hud and panel rects span the whole window here, so this also shows that a rect without an
  // image does not count as cover.
  EXPECT_FALSE(ui.pointerOverUi({640, 360})) << "the pointer passes through";
  EXPECT_TRUE(ui.canClick(button)) << "but Enter on the focused button still works";
}
