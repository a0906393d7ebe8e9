// The pause panel over a running race: what of the game still reads through it.
#include <gtest/gtest.h>

#include "content/prefabs/PausePanel.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace {

float coverOf(const engine::ui::Image& image) {
  float a = image.colour.w;
  if (image.sprite) {
    const auto& s = *image.sprite;
    a *= float(s.rgba(s.width() / 2, s.height() / 2).w) / 255.0f;
  }
  return a;
}

}  // namespace

// Behind "PAUSED" the count-down's white "3" (or the playground's "LEVEL FAILED") once read
// through the frame. Under the frame at most 5 % of the game comes through, the backdrop
// and the frame together; around it the race stays in view, dimmed.
TEST(PausePanel, HidesWhatItsFrameCoversAndDimsTheRest) {
  engine::Runtime r;
  const content::PausePanel panel = content::buildPausePanel(r);
  ASSERT_NE(panel.root, nullptr);
  const auto* backdrop = panel.root->findChild("Backdrop");
  const auto* frame = panel.root->findChild("Frame");
  ASSERT_TRUE(backdrop && frame);
  const float dim = coverOf(*backdrop->getComponent<engine::ui::Image>());
  const float framed = coverOf(*frame->getComponent<engine::ui::Image>());
  EXPECT_LT((1.0f - dim) * (1.0f - framed), 0.05f);
  EXPECT_GT(dim, 0.3f);
  EXPECT_LT(dim, 0.8f);
}
