/*
 * Turns TrueType bytes into line metrics, atlas quads and standalone coverage bitmaps through
 * stb_truetype. Measuring, quad layout and rasterizing walk a line alike: decode a code point,
 * swap an uncovered one for '?', kern against the previous one, then add the scaled advance. Those
 * three loops must change together, or measured and drawn widths drift apart. Metrics and
 * rasterizing read the outlines directly; the atlas is built when quads or the atlas itself are
 * first asked for.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
namespace {

struct Range {
  int first;
  int count;
};
constexpr std::array<Range, 2> kRanges{{{32, 95}, {160, 96}}};  // ASCII, Latin-1
constexpr int kFallback = '?';

// One code point from UTF-8. A malformed or cut sequence reads as one U+FFFD covering its
// lead byte and the continuation bytes that follow it.
int nextCodepoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The lead byte gives the number of continuation bytes; 0 here marks a stray continuation byte
  // or an invalid lead, which ends as U+FFFD.
  const int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
  // Keeps the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
  // gives 233.
  int cp = b & (0x3F >> extra);
  int taken = 0;
  for (; taken < extra && i < s.size(); ++taken, ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Leaves i on the offending byte, so it is decoded afresh as the next character.
    if ((c & 0xC0) != 0x80) break;
    cp = (cp << 6) | (c & 0x3F);
  }
  return extra > 0 && taken == extra ? cp : 0xFFFD;
}

// The atlas slot of a code point, or -1.
int slotOf(int cp) {
  // Slots run through kRanges in order, as build() lays them out: 233 lies in the second range, so
  // its slot is 95 + 233 - 160 = 168.
  int base = 0;
  for (const Range& r : kRanges) {
    if (cp >= r.first && cp < r.first + r.count) return base + cp - r.first;
    base += r.count;
  }
  return -1;
}

// Keeps slotOf() from returning -1 during layout; this relies on kFallback itself lying in
// kRanges.
int drawable(int cp) {
  return slotOf(cp) >= 0 ? cp : kFallback;
}

struct PackedSize {
  float px;
  unsigned oversample;
};
constexpr std::array<PackedSize, 3> kPacked{{{24.0f, 2}, {48.0f, 2}, {96.0f, 1}}};
// Must equal the sum of the counts in kRanges, because it is the stride between packed sizes.
constexpr int kGlyphs = 95 + 96;

}  // namespace

struct Font::Impl {
  // stb_truetype keeps a pointer into these bytes rather than a copy, so they must stay unchanged
  // for as long as info is used.
  std::vector<unsigned char> ttf;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units, descent negative
  mutable std::unique_ptr<Sprite> atlas;
  mutable std::vector<float> sizes;
  // Stays empty when no atlas size was large enough; layoutLine() then only measures.
  mutable std::vector<stbtt_packedchar> packed;  // kPacked.size() * kGlyphs

  float scale(float px) const { return stbtt_ScaleForPixelHeight(&info, px); }
  void build() const;
};

// Width and height double in turn: 512x512, 1024x512, 1024x1024 and so on up to 4096x4096. Each
// try packs into a new sprite and table, so nothing from a failed one is kept.
void Font::Impl::build() const {
  // Grow until everything fits; the first size that holds all glyphs is kept.
  for (int w = 512, h = 512; w <= 4096; (w == h ? w : h) *= 2) {
    auto sprite = std::make_unique<Sprite>("font atlas", w, h, PixelFormat::Alpha8);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, sprite->pixels().data(), w, h, 0, 1, nullptr)) return;
    std::vector<stbtt_packedchar> chars(kPacked.size() * kGlyphs);
    bool ok = true;
    for (size_t s = 0; s < kPacked.size() && ok; ++s) {
      stbtt_PackSetOversampling(&pc, kPacked[s].oversample, kPacked[s].oversample);
      std::array<stbtt_pack_range, kRanges.size()> ranges{};
      // A glyph's entry is s * kGlyphs + slotOf(cp): slot 168 at the second size is 191 + 168 =
      // 359.
      size_t offset = s * kGlyphs;
      for (size_t r = 0; r < kRanges.size(); ++r) {
        ranges[r].font_size = kPacked[s].px;
        ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
        ranges[r].num_chars = kRanges[r].count;
        ranges[r].chardata_for_range = chars.data() + offset;
        offset += size_t(kRanges[r].count);
      }
      ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), int(ranges.size())) != 0;
    }
    // Runs before the retry as well as on success, since the packer holds allocations of its own.
    stbtt_PackEnd(&pc);
    if (!ok) continue;
    atlas = std::move(sprite);
    packed = std::move(chars);
    return;
  }
  log::error("font: glyphs do not fit a 4096 px atlas");
  // A non-null placeholder stops later calls from repeating the failed build and gives atlas()
  // something to return.
  atlas = std::make_unique<Sprite>("font atlas", 1, 1, PixelFormat::Alpha8);
}

Font::Font(std::unique_ptr<Impl> impl, std::string name)
    : impl_(std::move(impl)), name_(std::move(name)) {
  for (const PackedSize& p : kPacked) impl_->sizes.push_back(p.px);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font file " + path;
    return nullptr;
  }
  // In one read where the size is known: byte by byte, a 650 kB font cost a level load 10 M
  // instructions.
  std::vector<unsigned char> bytes;
  in.seekg(0, std::ios::end);
  // An empty file or a stream that cannot report its size goes to the fallback, which clears the
  // error state and reads to the end.
  if (const std::streamoff size = in.tellg(); size > 0) {
    bytes.resize(size_t(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Drops the unread tail if the read came up short.
    bytes.resize(size_t(in.gcount()));
  } else {
    in.clear();
    in.seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return fromBytes(std::move(bytes), path, error);
}

std::shared_ptr<Font> Font::fromBytes(std::vector<unsigned char> ttf, std::string name,
                                      std::string* error) {
  auto impl = std::make_unique<Impl>();
  // The bytes move to their final home before stbtt_InitFont() records their address.
  impl->ttf = std::move(ttf);
  const int offset = impl->ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl->ttf.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->ttf.data(), offset)) {
    if (error) *error = "not a TrueType font: " + name;
    return nullptr;
  }
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  return std::shared_ptr<Font>(new Font(std::move(impl), std::move(name)));
}

const std::vector<std::string>& Font::defaultPaths() {
  static const std::vector<std::string> paths{
      "/usr/share/fonts/truetype/lato/Lato-Black.ttf",
      "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
  };
  return paths;
}

std::shared_ptr<Font> Font::defaultFont() {
  // The result is cached even when it is null, so a failed search is not repeated in this process.
  static std::shared_ptr<Font> font = [] {
    for (const std::string& p : defaultPaths())
      if (auto f = load(p)) return f;
    log::error("font: none of the UI fonts is installed (fonts-lato, fonts-dejavu-core)");
    return std::shared_ptr<Font>();
  }();
  return font;
}

float Font::ascent(float px) const {
  return float(impl_->ascent) * impl_->scale(px);
}

float Font::descent(float px) const {
  return -float(impl_->descent) * impl_->scale(px);
}

float Font::lineHeight(float px) const {
  // Descent is negative, so subtracting it adds. With ascent 1900, descent -500 and gap 200, 24 px
  // gives scale 0.01 and a line height of 26.
  return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale(px);
}

float Font::lineWidth(std::string_view line, float px) const {
  const float scale = impl_->scale(px);
  float width = 0.0f;
  // 0 means no previous glyph; drawable() never returns 0, so the test is unambiguous.
  int previous = 0;
  for (size_t i = 0; i < line.size();) {
    const int cp = drawable(nextCodepoint(line, i));
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, cp, &advance, &bearing);
    if (previous) width += float(stbtt_GetCodepointKernAdvance(&impl_->info, previous, cp)) * scale;
    width += float(advance) * scale;
    previous = cp;
  }
  return width;
}

glm::vec2 Font::measure(std::string_view text, float px) const {
  float width = 0.0f;
  int breaks = 0;
  for (size_t start = 0;; ++breaks) {
    const size_t end = text.find('\n', start);
    width = std::max(width, lineWidth(text.substr(start, end - start), px));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The last line has no gap below it: three lines take two line heights plus one ascent and
  // descent. Empty text counts as one line, and a trailing newline adds another.
  return {width, float(breaks) * lineHeight(px) + ascent(px) + descent(px)};
}

float Font::layoutLine(std::string_view line, float px, glm::vec2 pen,
                       std::vector<GlyphQuad>& out) const {
  if (!impl_->atlas) impl_->build();
  const Sprite& atlasSprite = *impl_->atlas;
  if (impl_->packed.empty()) return lineWidth(line, px);
  // Falls back to the largest set when px exceeds them all: 30 px uses the 48 set at ratio 0.625,
  // 120 px the 96 set at 1.25.
  size_t set = kPacked.size() - 1;
  for (size_t s = 0; s < kPacked.size(); ++s)
    if (kPacked[s].px >= px) {
      set = s;
      break;
    }
  const float ratio = px / kPacked[set].px;
  const float scale = impl_->scale(px);
  const float startX = pen.x;
  int previous = 0;
  for (size_t i = 0; i < line.size();) {
    const int cp = drawable(nextCodepoint(line, i));
    if (previous) pen.x += float(stbtt_GetCodepointKernAdvance(&impl_->info, previous, cp)) * scale;
    // Starting from zero gives a quad relative to the pen, to be scaled by ratio. The advance stb
    // adds to x is ignored in favour of the font metrics below, which lineWidth() uses too.
    float x = 0.0f, y = 0.0f;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(impl_->packed.data() + set * kGlyphs, atlasSprite.width(),
                        atlasSprite.height(), slotOf(cp), &x, &y, &q, 0);
    // A space emits no quad but still moves the pen.
    if (!stbtt_IsGlyphEmpty(&impl_->info, stbtt_FindGlyphIndex(&impl_->info, cp)))
      out.push_back({pen + glm::vec2(q.x0, q.y0) * ratio,
                     pen + glm::vec2(q.x1, q.y1) * ratio,
                     {q.s0, q.t0},
                     {q.s1, q.t1}});
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, cp, &advance, &bearing);
    pen.x += float(advance) * scale;
    previous = cp;
  }
  return pen.x - startX;
}

const Sprite& Font::atlas() const {
  if (!impl_->atlas) impl_->build();
  return *impl_->atlas;
}

const std::vector<float>& Font::packedSizes() const {
  return impl_->sizes;
}

glm::ivec2 Font::lineBox(std::string_view line, float px, int padding) const {
  padding = std::max(padding, 0);
  // The extra 2 leave one pixel on either side for rounding and slight overhang; rasterizeLine()
  // starts its pen one pixel in to match.
  return {int(std::ceil(lineWidth(line, px))) + 2 * padding + 2,
          int(std::ceil(ascent(px) + descent(px))) + 2 * padding + 2};
}

std::unique_ptr<Sprite> Font::rasterizeLine(std::string_view line, float px, int padding) const {
  padding = std::max(padding, 0);
  const float scale = impl_->scale(px);
  const glm::ivec2 box = lineBox(line, px, padding);
  const int w = box.x, h = box.y;
  auto sprite = std::make_unique<Sprite>("text", w, h, PixelFormat::Alpha8);
  const float baseline = float(padding) + ascent(px);
  float penX = float(padding) + 1.0f;
  std::vector<unsigned char> glyph;
  int previous = 0;
  for (size_t i = 0; i < line.size();) {
    const int cp = drawable(nextCodepoint(line, i));
    if (previous) penX += float(stbtt_GetCodepointKernAdvance(&impl_->info, previous, cp)) * scale;
    // The fraction goes into the glyph's rendering and the whole part into its placement: a pen at
    // 10.3 renders with shift 0.3 and lands at column 10 + x0.
    const float shift = penX - std::floor(penX);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBoxSubpixel(&impl_->info, cp, scale, scale, shift, 0.0f, &x0, &y0, &x1,
                                        &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      glyph.assign(size_t(gw) * size_t(gh), 0);
      stbtt_MakeCodepointBitmapSubpixel(&impl_->info, glyph.data(), gw, gh, gw, scale, scale, shift,
                                        0.0f, cp);
      // Glyphs may overlap (kerning): keep the larger coverage.
      for (int gy = 0; gy < gh; ++gy) {
        // y0 is measured downwards from the baseline, so it is negative for the parts above it.
        const int y = int(baseline) + y0 + gy;
        if (y < 0 || y >= h) continue;
        for (int gx = 0; gx < gw; ++gx) {
          const int x = int(std::floor(penX)) + x0 + gx;
          // Overhang beyond the box is clipped, because lineBox() sizes from advances and not from
          // ink.
          if (x < 0 || x >= w) continue;
          uint8_t& dst = sprite->row(y)[x];
          dst = std::max(dst, glyph[size_t(gy) * size_t(gw) + size_t(gx)]);
        }
      }
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, cp, &advance, &bearing);
    penX += float(advance) * scale;
    previous = cp;
  }
  return sprite;
}

}  // namespace engine::ui
