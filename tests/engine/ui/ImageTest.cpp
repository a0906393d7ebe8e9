#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using namespace engine::ui;
using ui_test::element;
using ui_test::screenCanvas;

namespace {

// A 400x50 bar at x 100..500 of a 1280x720 window.
struct Bar {
  Runtime r;
  UiRect* rect;
  Image* image;
  Bar() {
    auto& canvas = screenCanvas(r);
    rect = &element(r, canvas, "bar", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 50});
    image = &rect->object().addComponent<Image>();
  }
  UiDrawList draw() {
    UiDrawList list;
    UiSystem::of(r).layout({1280, 720});
    UiSystem::of(r).buildDrawList(list);
    return list;
  }
};

}  // namespace

TEST(UiImage, HorizontalFillGrowsFromItsOrigin) {
  struct Case {
    FillOrigin origin;
    float amount;
    float x0, x1;  // drawn span, px
    float u0, u1;  // sprite span
  };
  const Case cases[] = {
      {FillOrigin::Left, 0.25f, 100, 200, 0.0f, 0.25f},
      {FillOrigin::Right, 0.25f, 400, 500, 0.75f, 1.0f},
      {FillOrigin::Left, 1.0f, 100, 500, 0.0f, 1.0f},
      {FillOrigin::Left, 7.0f, 100, 500, 0.0f, 1.0f},  // clamped
  };
  for (const Case& c : cases) {
    Bar bar;
    bar.image->setFilledHorizontal(c.origin);
    bar.image->fillAmount = c.amount;
    const UiDrawList list = bar.draw();
    ASSERT_EQ(list.quadCount(), 1u);
    const UiVertex& topLeft = list.vertices()[0];
    const UiVertex& bottomRight = list.vertices()[2];
    EXPECT_FLOAT_EQ(topLeft.position.x, c.x0);
    EXPECT_FLOAT_EQ(bottomRight.position.x, c.x1);
    EXPECT_FLOAT_EQ(topLeft.uv.x, c.u0) << "the sprite is cropped, not squeezed";
    EXPECT_FLOAT_EQ(bottomRight.uv.x, c.u1);
    EXPECT_FLOAT_EQ(bottomRight.position.y - topLeft.position.y, 50);
  }
  for (float empty : {0.0f, -1.0f}) {
    Bar bar;
    bar.image->setFilledHorizontal(FillOrigin::Left);
    bar.image->fillAmount = empty;
    EXPECT_EQ(bar.draw().quadCount(), 0u) << empty;
  }
}

TEST(UiImage, SlicedPanelsKeepTheirCornersAtAnySize) {
  Bar bar;
  bar.image->sprite = SpritePainter::roundedPanel(64, 64, 12);
  bar.image->type = ImageType::Sliced;
  const float border = bar.image->sprite->border.x;
  ASSERT_GT(border, 12.0f);

  UiDrawList list = bar.draw();
  ASSERT_EQ(list.quadCount(), 9u);
  // First quad: the bottom-left corner, unstretched, sampling the sprite's corner.
  const UiVertex* q = &list.vertices()[0];
  EXPECT_FLOAT_EQ(q[2].position.x - q[0].position.x, border);
  EXPECT_FLOAT_EQ(q[2].position.y - q[0].position.y, border);
  EXPECT_FLOAT_EQ(q[2].position.y, 620) << "bottom edge of the bar";
  EXPECT_FLOAT_EQ(q[0].uv.x, 0.0f);
  EXPECT_FLOAT_EQ(q[2].uv.y, 1.0f) << "v runs down the rows: the bottom row";

  // A rect thinner than both borders squeezes them evenly instead of overlapping.
  bar.rect->sizeDelta = {400, 10};
  list = bar.draw();
  q = &list.vertices()[0];
  EXPECT_FLOAT_EQ(q[2].position.y - q[0].position.y, 5.0f);
}

TEST(UiImage, MirroredElementsFlipTheirTexture) {
  Bar bar;
  bar.image->sprite = SpritePainter::arrow(64);
  bar.rect->scale = {-1, 1};  // a left turn sign from the right arrow
  const UiDrawList list = bar.draw();
  ASSERT_EQ(list.quadCount(), 1u);
  EXPECT_LT(list.vertices()[0].position.x, list.vertices()[2].position.x);
  EXPECT_FLOAT_EQ(list.vertices()[0].uv.x, 1.0f) << "left edge shows the sprite's right";
}

// A game's own colours, as this one's HUD is painted: navy and the accent.
const glm::vec4 kNavy{0.043f, 0.114f, 0.227f, 1.0f};
const glm::vec4 kAccent{1.0f, 0.82f, 0.4f, 1.0f};

TEST(UiSpritePainter, PanelsHaveTransparentCornersANavyBodyAndAWhiteEdge) {
  const auto panel = SpritePainter::roundedPanel(100, 60, 16, {0.043f, 0.114f, 0.227f, 0.7f},
                                                 SpritePainter::kWhite);
  ASSERT_EQ(panel->width(), 100);
  EXPECT_EQ(panel->rgba(0, 0).w, 0) << "rounded corner";
  const glm::u8vec4 body = panel->rgba(50, 30);
  EXPECT_EQ(body, (glm::u8vec4{11, 29, 58, 179})) << "#0b1d3a at 70 %";
  const glm::u8vec4 edge = panel->rgba(0, 30);
  EXPECT_GT(edge.x, 240);
  EXPECT_GT(edge.w, 240);
}

// The success screen's dimming bands: solid over their body, clear at a faded long edge, and
// no step from row to row sharper than the smooth fade (the hard line it once drew); the fade
// is kept unstretched when the band is sliced to any height.
TEST(UiSpritePainter, BandsCanFadeTheirLongEdgesWithoutAHardLine) {
  const glm::vec4 navy{0.043f, 0.114f, 0.227f, 0.7f};
  for (const bool fadeBelow : {true, false}) {
    SCOPED_TRACE(fadeBelow ? "fades below" : "fades above");
    const auto band =
        SpritePainter::band(64, 128, 8, navy, fadeBelow ? 0.0f : 40.0f, fadeBelow ? 40.0f : 0.0f);
    const int solid = fadeBelow ? 10 : 117, clear = fadeBelow ? 127 : 0;
    EXPECT_EQ(band->rgba(32, solid).w, 179);
    EXPECT_LT(band->rgba(32, clear).w, 3);
    int steepest = 0;
    for (int y = 1; y < 128; ++y)
      steepest = std::max(steepest, std::abs(int(band->rgba(32, y).w) - int(band->rgba(32, y - 1).w)));
    EXPECT_LE(steepest, 8) << "179 over 40 rows, eased: at most 1.5 x 179 / 40 a row";
    EXPECT_EQ(band->border, fadeBelow ? glm::vec4(8, 40, 8, 0) : glm::vec4(8, 0, 8, 40));
  }
  // Without the long fades the rows are all alike, as before.
  const auto plain = SpritePainter::band(64, 16, 8, navy);
  EXPECT_EQ(plain->rgba(32, 0), plain->rgba(32, 15));
}

TEST(UiSpritePainter, ShapesPointAndFaceTheRightWay) {
  const auto arrow = SpritePainter::arrow(64);
  // Right-pointing: near the tip only the middle row is inked; near the tail both the
  // shaft rows are and the far corners are not.
  EXPECT_GT(arrow->rgba(58, 32).w, 200);
  EXPECT_EQ(arrow->rgba(58, 8).w, 0);
  EXPECT_GT(arrow->rgba(10, 32).w, 200);
  EXPECT_EQ(arrow->rgba(10, 8).w, 0);

  // The mouth's centre sits lower than its corners in a happy face, higher in a sad one.
  auto mouthInkAt = [](const Sprite& s, int x, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      if (s.rgba(x, y).x < 100 && s.rgba(x, y).w > 200) return y;
    return -1;
  };
  const auto happy = SpritePainter::face(128, FaceExpression::Happy);
  const auto sad = SpritePainter::face(128, FaceExpression::Sad);
  const int happyMid = mouthInkAt(*happy, 64, 70, 118);
  const int sadMid = mouthInkAt(*sad, 64, 70, 118);
  ASSERT_GT(happyMid, 0);
  ASSERT_GT(sadMid, 0);
  EXPECT_GT(happyMid, sadMid);

  const auto ring = SpritePainter::joystickRing(100, 8);
  EXPECT_EQ(ring->rgba(50, 50).w, 0) << "hollow";
  EXPECT_GT(ring->rgba(50, 5).w, 100);
  EXPECT_GT(SpritePainter::joystickKnob(60)->rgba(30, 30).w, 200);
}

TEST(UiSpritePainter, StickerTextHasAThickOutlineAndADropShadow) {
  auto font = Font::defaultFont();
  ASSERT_TRUE(font);
  EXPECT_EQ(SpritePainter::stickerText(nullptr, "NICE!", 64), nullptr);
  StickerStyle style;
  const auto sticker = SpritePainter::stickerText(font.get(), "I", 80, style);
  ASSERT_TRUE(sticker);
  // Walk across the middle row: transparent, then navy outline, then the yellow fill.
  const int y = sticker->height() / 2;
  int firstInk = -1, firstFill = -1;
  for (int x = 0; x < sticker->width(); ++x) {
    const glm::u8vec4 p = sticker->rgba(x, y);
    if (firstInk < 0 && p.w > 200) firstInk = x;
    if (firstFill < 0 && p.x > 240 && p.y > 180) firstFill = x;
  }
  ASSERT_GE(firstInk, 0);
  ASSERT_GT(firstFill, firstInk);
  EXPECT_NEAR(firstFill - firstInk, style.outlineWidth, 2.0f);
  // The shadow: below-right of the glyph there is dark, half-transparent ink.
  const glm::u8vec4 shadow = sticker->rgba(sticker->width() - 3, sticker->height() - 3);
  EXPECT_EQ(shadow.w, 0) << "outside both";
  bool sawShadow = false;
  for (int x = 0; x < sticker->width(); ++x)
    for (int yy = 0; yy < sticker->height(); ++yy) {
      const glm::u8vec4 p = sticker->rgba(x, yy);
      sawShadow |= p.w > 60 && p.w < 160 && p.x < 20;
    }
  EXPECT_TRUE(sawShadow);
}

namespace {

uint64_t digest(const Sprite& s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (uint8_t b : s.pixels()) h = (h ^ b) * 1099511628211ull;
  return h ^ (uint64_t(s.width()) << 32) ^ uint64_t(s.height());
}

struct PaintCase {
  const char* name;
  std::unique_ptr<Sprite> sprite;
  uint64_t expected;
};

// The game's own sticker style: the painter's defaults are plain, the game passes its colours.
StickerStyle gameStyle() {
  StickerStyle game;
  game.fill = kAccent;
  game.outline = kNavy;
  return game;
}

std::vector<PaintCase> paintCases() {
  auto font = Font::defaultFont();
  const StickerStyle game = gameStyle();
  StickerStyle thin = game;
  thin.outlineWidth = 3.5f;
  thin.shadow.w = 0.0f;
  std::vector<PaintCase> cases;
  auto add = [&](const char* name, std::unique_ptr<Sprite> sprite, uint64_t expected) {
    cases.push_back({name, std::move(sprite), expected});
  };
  add("sticker NICE! 72", SpritePainter::stickerText(font.get(), "NICE!", 72, game),
      4198717916871609797ull);
  add("sticker thin 84", SpritePainter::stickerText(font.get(), "Well done, 1st!", 84, thin),
      14323325442143033217ull);
  add("sticker tiny 9", SpritePainter::stickerText(font.get(), "go", 9, game),
      4849760019241074084ull);
  add("face happy", SpritePainter::face(256, FaceExpression::Happy, kAccent, kNavy),
      246419606234701535ull);
  add("face sad", SpritePainter::face(97, FaceExpression::Sad, kAccent, kNavy),
      11084034535217916682ull);
  add("face surprised", SpritePainter::face(256, FaceExpression::Surprised, kAccent, kNavy),
      17280764794766892939ull);
  add("arrow", SpritePainter::arrow(256, {1, 0.5f, 0, 1}, {0.043f, 0.114f, 0.227f, 1}, 10),
      5138654314977841707ull);
  add("panel",
      SpritePainter::roundedPanel(96, 96, 28.0f, {0.043f, 0.114f, 0.227f, 0.7f},
                                  SpritePainter::kWhite),
      9691228991236897371ull);
  return cases;
}

}  // namespace

// The HUD's and end screens' pictures, to the byte, as the game paints them: a faster painter
// must paint the same pixels. Recorded from the painter as it stands; update only on purpose.
TEST(UiSpritePainter, PaintsTheSamePixelsAsBefore) {
  ASSERT_TRUE(Font::defaultFont());
  for (const PaintCase& c : paintCases()) {
    ASSERT_TRUE(c.sprite) << c.name;
    EXPECT_TRUE(c.sprite->isPainted()) << c.name;
    EXPECT_EQ(digest(*c.sprite), c.expected) << c.name;
  }
}

// A run that draws nothing makes the pictures at their sizes and paints none (a window would
// show them at once); a read paints the same pixels, even after the font's last owner let go.
TEST(UiSpritePainter, ARunThatPresentsNothingPaintsAPictureOnlyWhenItIsRead) {
  ASSERT_TRUE(Font::defaultFont());
  std::vector<PaintCase> eager = paintCases();
  Runtime r;
  r.setPresenting(false);
  std::vector<PaintCase> later = paintCases();
  std::unique_ptr<Sprite> orphan;
  {
    std::shared_ptr<Font> own = Font::load(Font::defaultPaths().front());
    if (!own) own = Font::load(Font::defaultPaths().back());
    ASSERT_TRUE(own);
    orphan = SpritePainter::stickerText(own.get(), "NICE!", 72, gameStyle());
  }
  ASSERT_EQ(eager.size(), later.size());
  for (size_t i = 0; i < later.size(); ++i) {
    const Sprite& s = *later[i].sprite;
    EXPECT_FALSE(s.isPainted()) << later[i].name;
    EXPECT_EQ(s.width(), eager[i].sprite->width()) << later[i].name;
    EXPECT_EQ(s.height(), eager[i].sprite->height()) << later[i].name;
    EXPECT_EQ(s.border, eager[i].sprite->border) << later[i].name;
    EXPECT_EQ(digest(s), later[i].expected) << later[i].name;
    EXPECT_TRUE(s.isPainted()) << later[i].name;
  }
  EXPECT_EQ(digest(*orphan), digest(*eager[0].sprite)) << "painted from a font no one else holds";
}
