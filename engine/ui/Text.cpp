#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {
namespace {

// Column and row of an alignment: 0 start, 1 middle, 2 end (rows top to bottom).
int column(TextAlign a) {
  return static_cast<int>(a) % 3;
}
int row(TextAlign a) {
  return static_cast<int>(a) / 3;
}

}  // namespace

Text::Text() {
  colour = glm::vec4(1.0f);
}

const Font* Text::resolvedFont() const {
  if (font) return font.get();
  static const std::shared_ptr<Font> fallback = Font::defaultFont();
  return fallback.get();
}

glm::vec2 Text::preferredSize() const {
  const Font* f = resolvedFont();
  if (!f || fontSize <= 0.0f) return glm::vec2(0.0f);
  const glm::vec2 m = f->measure(text, fontSize);
  const int breaks = int(std::count(text.begin(), text.end(), '\n'));
  return {m.x, m.y + float(breaks) * f->lineHeight(fontSize) * (lineSpacing - 1.0f)};
}

void Text::draw(const LayoutFrame& frame, const glm::vec4& tint, UiDrawList& out) const {
  const Font* f = resolvedFont();
  const glm::vec4 fill = colour * tint;
  if (!f || text.empty() || fill.w <= 0.0f || frame.degenerate()) return;
  // Text is laid out in window pixels at its on-screen size, so it stays crisp; a mirrored
  // frame still reads left to right.
  const float pxScale = std::abs(frame.pxPerUnit.y);
  const float px = fontSize * pxScale;
  if (px < 1.0f) return;
  const ScreenRect box = frame.screenRect();
  const float lineStep = f->lineHeight(px) * lineSpacing;
  // Scratch kept between draws: no allocation per frame once warmed up.
  static thread_local std::vector<std::string_view> lines;
  static thread_local std::vector<Font::GlyphQuad> quads;
  lines.clear();
  quads.clear();
  const std::string_view all(text);
  for (size_t start = 0;;) {
    const size_t end = all.find('\n', start);
    lines.push_back(all.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const float blockHeight = float(lines.size() - 1) * lineStep + f->ascent(px) + f->descent(px);
  const float top = box.y + (box.height - blockHeight) * 0.5f * float(row(alignment));
  for (size_t i = 0; i < lines.size(); ++i) {
    const float width = f->lineWidth(lines[i], px);
    const float left = box.x + (box.width - width) * 0.5f * float(column(alignment));
    // Whole pixels keep the atlas' oversampled glyphs sharp.
    const glm::vec2 pen(std::round(left), std::round(top + f->ascent(px) + float(i) * lineStep));
    f->layoutLine(lines[i], px, pen, quads);
  }
  const Sprite* atlas = &f->atlas();
  auto emit = [&](glm::vec2 offset, const glm::vec4& c) {
    for (const Font::GlyphQuad& q : quads)
      out.addQuad(atlas, q.p0 + offset, q.p1 + offset, q.uv0, q.uv1, c);
  };
  const glm::vec4 shadow = shadowColour * glm::vec4(1, 1, 1, tint.w);
  if (shadow.w > 0.0f) emit(glm::vec2(shadowOffset.x, -shadowOffset.y) * pxScale, shadow);
  const float outline = outlineWidth * pxScale;
  const glm::vec4 edge = outlineColour * glm::vec4(1, 1, 1, tint.w);
  if (outline > 0.0f && edge.w > 0.0f) {
    // Eight copies around the fill read as an outline at HUD sizes without a distance field.
    constexpr float d = 0.70710678f;
    static constexpr std::array<glm::vec2, 8> dirs{
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {d, d}, {-d, d}, {d, -d}, {-d, -d}}};
    for (const glm::vec2& dir : dirs) emit(dir * outline, edge);
  }
  emit(glm::vec2(0.0f), fill);
}

}  // namespace engine::ui
