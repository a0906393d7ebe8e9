/*
 * Checks UI text from font metrics through to the quads handed to the renderer, with no window or
 * GL context. The first tests ask the font directly for widths, fallbacks, loading errors and
 * atlas contents. The later ones put a label on a 1280x720 canvas, lay it out and only then build
 * a draw list, since glyph positions depend on the laid out rect. Fill, outline and shadow are
 * told apart in that list by vertex colour, so a label under test needs a different colour for
 * each part it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using namespace engine::ui;
using ui_test::element;
using ui_test::screenCanvas;

namespace {

// A missing font is recorded as a failure but does not stop the test, so the result can be null
// and callers must check it before use.
std::shared_ptr<Font> font() {
  auto f = Font::defaultFont();
  if (!f) ADD_FAILURE() << "no UI font installed";
  return f;
}

// Starts inside out, so the first point sets both corners. If no vertex has the wanted colour, it
// stays that way and position checks against it fail.
struct Box {
  glm::vec2 min{1e9f}, max{-1e9f};
};

// The bounds of the quads drawn in one colour.
Box inkOf(const UiDrawList& list, glm::u8vec4 colour) {
  Box b;
  for (const UiVertex& v : list.vertices())
    if (v.colour == colour) {
      // These are corners of glyph quads, not of inked pixels, so the bounds can be slightly
      // larger than the visible letters.
      b.min = glm::min(b.min, v.position);
      b.max = glm::max(b.max, v.position);
    }
  return b;
}

}  // namespace

TEST(UiText, MeasurementIsHeadlessAndMatchesWhatIsDrawn) {
  auto f = font();
  ASSERT_TRUE(f);
  EXPECT_GT(f->lineWidth("WWW", 32), f->lineWidth("iii", 32)) << "proportional";
  // Width grows linearly with size, so doubling 32 to 64 doubles it.
  EXPECT_NEAR(f->lineWidth("LAP 1/2", 64), 2 * f->lineWidth("LAP 1/2", 32), 0.01f);
  EXPECT_NEAR(f->ascent(40) + f->descent(40), 40, 0.01f);

  // Two lines: the widest wins, one line step more in height.
  const glm::vec2 one = f->measure("2nd", 30);
  const glm::vec2 two = f->measure("2nd\n/5 racers", 30);
  EXPECT_NEAR(two.x, f->lineWidth("/5 racers", 30), 0.01f);
  EXPECT_NEAR(two.y - one.y, f->lineHeight(30), 0.01f);

  // At every packed size and between them, the drawn advance is the measured width.
  for (float px : {12.0f, 24.0f, 30.0f, 48.0f, 150.0f}) {
    std::vector<Font::GlyphQuad> quads;
    // The string has nine characters and one is a space, hence eight quads. The last quad may
    // overhang the advance by a tenth of the size, 3 px at size 30.
    const float advance = f->layoutLine("Go! 00:42", px, {0, 0}, quads);
    EXPECT_NEAR(advance, f->lineWidth("Go! 00:42", px), 1e-3f) << px;
    EXPECT_EQ(quads.size(), 8u) << "the space has no quad";
    EXPECT_LE(quads.back().p1.x, advance + px * 0.1f) << px;
  }
}

TEST(UiText, ForeignCharactersFallBackButLatinOneDraws) {
  auto f = font();
  ASSERT_TRUE(f);
  // This comparison works only while the two glyphs differ in width; equal widths would look like
  // a fallback.
  EXPECT_NE(f->lineWidth("\xC3\xA9", 40), f->lineWidth("?", 40)) << "e-acute is in the atlas";
  EXPECT_EQ(f->lineWidth("\xE2\x82\xAC", 40), f->lineWidth("?", 40)) << "euro sign: '?'";
  // These are the first two bytes of the three-byte euro sign. Replacing each byte separately
  // would give the width of two question marks.
  EXPECT_EQ(f->lineWidth("\xE2\x82", 40), f->lineWidth("?", 40)) << "cut sequence: one '?'";
}

TEST(UiText, FontsLoadFromTheArtDirectionListOrFailClearly) {
  ASSERT_FALSE(Font::defaultPaths().empty());
  EXPECT_NE(Font::defaultPaths().front().find("Lato-Black"), std::string::npos);
  EXPECT_NE(Font::defaultPaths().back().find("DejaVuSans-Bold"), std::string::npos)
      << "the fallback on every image comes last";

  std::string error;
  EXPECT_EQ(Font::load("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
  // Four bytes are too short for a font header, while the 64 zeros below are long enough but hold
  // no valid one, so they exercise different rejections.
  EXPECT_EQ(Font::fromBytes({'n', 'o', 'p', 'e'}, "junk", &error), nullptr);
  EXPECT_EQ(Font::fromBytes(std::vector<unsigned char>(64, 0), "zeros", &error), nullptr);
  const std::string empty = ::testing::TempDir() + "wr-empty-font.ttf";
  std::ofstream(empty).close();
  EXPECT_EQ(Font::load(empty, &error), nullptr) << "an empty file is no font";

  // A file read whole: the same font as its bytes handed over in memory, to the last glyph.
  const std::string& path = font() ? font()->name() : Font::defaultPaths().front();
  // The font's name serves as its file path here. Binary mode keeps the bytes exactly as stored.
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  auto loaded = Font::load(path);
  auto given = Font::fromBytes(bytes, path);
  ASSERT_TRUE(loaded && given);
  EXPECT_EQ(loaded->lineWidth("Wake Rider ~ \xc3\xa9t\xc3\xa9", 37.0f),
            given->lineWidth("Wake Rider ~ \xc3\xa9t\xc3\xa9", 37.0f));
  // Comparing the whole atlas goes beyond the width check, as it also covers glyphs that the
  // sample string does not use.
  EXPECT_EQ(loaded->atlas().pixels(), given->atlas().pixels());

  auto f = font();
  ASSERT_TRUE(f);
  const Sprite& atlas = f->atlas();
  EXPECT_EQ(atlas.format(), PixelFormat::Alpha8);
  // The atlas has one coverage byte per pixel, so this counts pixels more than half covered.
  const auto inked = std::count_if(atlas.pixels().begin(), atlas.pixels().end(),
                                   [](uint8_t v) { return v > 128; });
  EXPECT_GT(inked, 10000) << "glyphs were packed";
}

TEST(UiText, AlignmentPlacesTheInkInsideTheRect) {
  struct Case {
    TextAlign align;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  const Case cases[] = {{TextAlign::TopLeft, 0, 0},
                        {TextAlign::Centre, 1, 1},
                        {TextAlign::BottomRight, 2, 2},
                        {TextAlign::Right, 2, 1}};
  for (const Case& c : cases) {
    Runtime r;
    auto& canvas = screenCanvas(r);
    // At the reference size one unit is one pixel. The rect starts 100 above the bottom and is 200
    // high, so with y down its top is 720 - 100 - 200 = 420.
    UiRect& rect = element(r, canvas, "label", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 200});
    auto& text = rect.object().addComponent<Text>();
    text.text = "LAP 1/2";
    text.fontSize = 40;
    text.alignment = c.align;
    text.outlineWidth = 0;
    UiSystem& ui = UiSystem::of(r);
    ui.layout({1280, 720});
    UiDrawList list;
    ui.buildDrawList(list);
    const Box ink = inkOf(list, {255, 255, 255, 255});
    const ScreenRect box = rect.screenRect();  // x 100..700, y 420..620
    const float width = text.resolvedFont()->lineWidth("LAP 1/2", 40);
    // Gives each alignment its own number in failure output: Right is 2 * 3 + 1 = 7.
    SCOPED_TRACE(c.column * 3 + c.row);
    // The column takes none, half or all of the spare width as the left margin.
    const float expectedLeft = box.x + (box.width - width) * 0.5f * float(c.column);
    EXPECT_NEAR(ink.min.x, expectedLeft, 6.0f);
    EXPECT_NEAR(ink.max.x, expectedLeft + width, 6.0f);
    const float middle = (ink.min.y + ink.max.y) * 0.5f;
    // The 20 is half the 40 unit line, so this is the line's centre: 440 for the top row, 520 for
    // the middle, 600 for the bottom. The tolerance is wide because the quads need not be centred
    // within the line.
    const float expectedMiddle = box.y + 20 + (box.height - 40) * 0.5f * float(c.row);
    EXPECT_NEAR(middle, expectedMiddle, 12.0f);
    EXPECT_GE(ink.min.x, box.x - 1);
    EXPECT_LE(ink.max.x, box.x + box.width + 1);
  }
}

TEST(UiText, OutlineAndShadowAreDrawnUnderTheFill) {
  Runtime r;
  auto& canvas = screenCanvas(r);
  UiRect& rect =
      element(r, canvas, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100});
  auto& text = rect.object().addComponent<Text>();
  text.text = "GO";
  text.shadowColour = {0, 0, 0, 0.5f};
  text.outlineColour = {0.043f, 0.114f, 0.227f, 1.0f};
  UiSystem& ui = UiSystem::of(r);
  ui.layout({1280, 720});
  UiDrawList list;
  ui.buildDrawList(list);
  // Two glyphs: one shadow copy, eight outline copies, the fill last.
  ASSERT_EQ(list.quadCount(), 2u * (1 + 8 + 1));
  // The outline colour above as bytes: 0.043 * 255 is about 11, 0.114 gives 29 and 0.227 gives 58.
  const glm::u8vec4 navy{11, 29, 58, 255};
  EXPECT_EQ(list.vertices()[0].colour, (glm::u8vec4{0, 0, 0, 128})) << "shadow first";
  // Two shadow quads of four vertices each fill indices 0 to 7, so the outline starts at 8.
  EXPECT_EQ(list.vertices()[2 * 4].colour, navy) << "then the #0b1d3a outline";
  EXPECT_EQ(list.vertices().back().colour, (glm::u8vec4{255, 255, 255, 255})) << "white on top";
  const Box fill = inkOf(list, {255, 255, 255, 255});
  const Box edge = inkOf(list, navy);
  // The test never sets outlineWidth, so this 2 is the default width at scale 1 and must change
  // along with it.
  EXPECT_NEAR(fill.min.x - edge.min.x, 2.0f, 0.01f) << "the outline reaches 2 units out";
  EXPECT_EQ(list.commands().size(), 1u) << "one batch: everything comes from the atlas";
}
