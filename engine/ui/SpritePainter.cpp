#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
namespace {

// Distances are in pixels, negative inside; pixel centres sit at (x + 0.5, y + 0.5), y down.
float coverage(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius) {
  radius = std::min(radius, std::min(halfSize.x, halfSize.y));
  const glm::vec2 q = glm::abs(p - centre) - halfSize + radius;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float circle(glm::vec2 p, glm::vec2 centre, float radius) {
  return glm::length(p - centre) - radius;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

float polyline(glm::vec2 p, std::span<const glm::vec2> points) {
  float d = 1e9f;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    d = std::min(d, segment(p, points[i], points[i + 1]));
  return d;
}

// Signed distance to a closed polygon (even-odd inside test).
float polygon(glm::vec2 p, std::span<const glm::vec2> v) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, segment(p, v[j], v[i]));
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// Straight-alpha "over".
void blendOver(uint8_t* px, const glm::vec4& colour, float amount) {
  const float a = colour.w * std::clamp(amount, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  const glm::vec4 dst = glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
  const float outA = a + dst.w * (1.0f - a);
  glm::vec3 rgb = (glm::vec3(colour) * a + glm::vec3(dst) * dst.w * (1.0f - a)) / outA;
  const glm::vec4 out = glm::clamp(glm::vec4(rgb, outA), 0.0f, 1.0f) * 255.0f + 0.5f;
  for (int k = 0; k < 4; ++k) px[k] = uint8_t(out[k]);
}

// Runs `shade` at every pixel centre; it returns how much of `colour` to lay over it.
template <class Shade>
void paint(Sprite& s, const glm::vec4& colour, const Shade& shade) {
  for (int y = 0; y < s.height(); ++y) {
    uint8_t* row = s.row(y);
    for (int x = 0; x < s.width(); ++x)
      if (const float amount = shade({float(x) + 0.5f, float(y) + 0.5f}); !(amount <= 0.0f))
        blendOver(row + 4 * x, colour, amount);  // nothing to lay over where there is none
  }
}

// `paint` over the pixels whose centres lie in [lo, hi] only: for a shape whose coverage is
// zero beyond that box, the same picture for a fraction of the work.
template <class Shade>
void paintWithin(Sprite& s, glm::vec2 lo, glm::vec2 hi, const glm::vec4& colour,
                 const Shade& shade) {
  const int x0 = std::max(0, int(std::floor(lo.x - 0.5f)));
  const int y0 = std::max(0, int(std::floor(lo.y - 0.5f)));
  const int x1 = std::min(s.width() - 1, int(std::ceil(hi.x - 0.5f)));
  const int y1 = std::min(s.height() - 1, int(std::ceil(hi.y - 0.5f)));
  for (int y = y0; y <= y1; ++y) {
    uint8_t* row = s.row(y);
    for (int x = x0; x <= x1; ++x)
      if (const float amount = shade({float(x) + 0.5f, float(y) + 0.5f}); !(amount <= 0.0f))
        blendOver(row + 4 * x, colour, amount);
  }
}

// A disc's box, with a pixel to spare beyond where its anti-aliased edge ends.
void discBox(glm::vec2 centre, float radius, glm::vec2& lo, glm::vec2& hi) {
  lo = centre - glm::vec2(radius + 1.5f);
  hi = centre + glm::vec2(radius + 1.5f);
}

// Whether any pixel within `r` px (a square) has coverage: rows, then columns.
std::vector<uint8_t> anyWithin(const std::vector<float>& a, int w, int h, int r) {
  std::vector<uint8_t> rows(a.size(), 0), out(a.size(), 0);
  for (int y = 0; y < h; ++y) {
    int last = -1 - r;  // the last covered column seen
    for (int x = 0; x < w + r; ++x) {
      if (x < w && a[size_t(y) * size_t(w) + size_t(x)] > 0.0f) last = x;
      if (x - r >= 0 && x - r < w && x - last <= 2 * r)
        rows[size_t(y) * size_t(w) + size_t(x - r)] = 1;
    }
  }
  for (int x = 0; x < w; ++x) {
    int last = -1 - r;
    for (int y = 0; y < h + r; ++y) {
      if (y < h && rows[size_t(y) * size_t(w) + size_t(x)]) last = y;
      if (y - r >= 0 && y - r < h && y - last <= 2 * r)
        out[size_t(y - r) * size_t(w) + size_t(x)] = 1;
    }
  }
  return out;
}

// Coverage grown by `radius` px (a disc), anti-aliased at the new edge: the largest of the
// neighbours' coverage times the disc's weight at their offset. The disc's core, where the
// weight is 1, is a run of whole columns per row offset, so its maximum comes from running
// row maxima (one pass per run width) instead of one look per tap; only the rim's lighter
// taps are looked at one by one. A maximum does not depend on the order it is taken in: the
// result is the same as looking at every tap.
std::vector<float> dilate(const std::vector<float>& a, int w, int h, float radius) {
  const int r = int(std::ceil(radius));
  auto weightAt = [radius](int dx, int dy) {
    return std::clamp(radius + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
  };
  std::vector<int> coreHalf(size_t(2 * r + 1), -1);  // per row offset: core columns -k..k
  std::vector<std::pair<glm::ivec2, float>> rim;
  for (int dy = -r; dy <= r; ++dy) {
    int& k = coreHalf[size_t(dy + r)];
    while (k < r && weightAt(k + 1, dy) == 1.0f && weightAt(-k - 1, dy) == 1.0f) ++k;
    for (int dx = -r; dx <= r; ++dx) {
      if (std::abs(dx) <= k) continue;
      const float weight = weightAt(dx, dy);
      if (weight > 0.0f) rim.push_back({{dx, dy}, weight});
    }
  }
  // Heaviest first: once the best so far reaches a weight, no lighter tap can beat it.
  std::stable_sort(rim.begin(), rim.end(),
                   [](const auto& p, const auto& q) { return p.second > q.second; });

  // core(x, y) = max over row offsets dy of the row maximum of a over [x - k, x + k] at y + dy.
  std::vector<float> core(a.size(), 0.0f), rowMax(a);
  const int widest = *std::max_element(coreHalf.begin(), coreHalf.end());
  for (int k = 0; k <= widest; ++k) {
    if (k > 0)
      for (int y = 0; y < h; ++y) {
        const float* src = &a[size_t(y) * size_t(w)];
        float* m = &rowMax[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
          if (x - k >= 0) m[x] = std::max(m[x], src[x - k]);
          if (x + k < w) m[x] = std::max(m[x], src[x + k]);
        }
      }
    for (int dy = -r; dy <= r; ++dy) {
      if (coreHalf[size_t(dy + r)] != k) continue;
      for (int y = std::max(0, -dy); y < std::min(h, h - dy); ++y) {
        const float* m = &rowMax[size_t(y + dy) * size_t(w)];
        float* c = &core[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) c[x] = std::max(c[x], m[x]);
      }
    }
  }

  const std::vector<uint8_t> near = anyWithin(a, w, h, r);
  std::vector<float> out(a.size(), 0.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      if (!near[i]) continue;  // nothing within reach
      float best = core[i];
      for (const auto& [o, weight] : rim) {
        if (best >= weight) break;
        const int sx = x + o.x, sy = y + o.y;
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        best = std::max(best, a[size_t(sy) * size_t(w) + size_t(sx)] * weight);
      }
      out[i] = best;
    }
  return out;
}

// A run that draws nothing (Runtime::presenting) never needs the pictures: they are painted
// when first read, if ever. Any other paints them as they are made.
bool paintLater() {
  return Runtime::hasCurrent() && !Runtime::current().presenting();
}

std::unique_ptr<Sprite> made(std::string name, int width, int height,
                             std::function<void(Sprite&)> painter) {
  if (paintLater())
    return std::make_unique<Sprite>(std::move(name), width, height, std::move(painter));
  auto s = std::make_unique<Sprite>(std::move(name), width, height);
  painter(*s);
  return s;
}

}  // namespace

std::unique_ptr<Sprite> SpritePainter::roundedPanel(int width, int height, float radius,
                                                    glm::vec4 fill, glm::vec4 edge,
                                                    float edgeWidth) {
  const float r = std::max(radius, 0.0f);
  auto s = made("rounded panel", width, height, [=](Sprite& s) {
    const glm::vec2 half(float(s.width()) * 0.5f, float(s.height()) * 0.5f);
    paint(s, fill, [&](glm::vec2 p) { return coverage(roundedBox(p, half, half, r)); });
    if (edgeWidth > 0.0f)
      paint(s, edge, [&](glm::vec2 p) {
        const float d = roundedBox(p, half, half, r);
        // A line along the inside of the outline.
        return coverage(std::abs(d + edgeWidth * 0.5f) - edgeWidth * 0.5f);
      });
  });
  const glm::vec2 half(float(s->width()) * 0.5f, float(s->height()) * 0.5f);
  const float b = std::min(std::ceil(r + edgeWidth) + 1.0f, std::min(half.x, half.y));
  s->border = glm::vec4(b);
  return s;
}

std::unique_ptr<Sprite> SpritePainter::band(int width, int height, float fade, glm::vec4 fill,
                                            float fadeTop, float fadeBottom) {
  fade = std::clamp(fade, 0.0f, float(std::max(width, 1)) * 0.5f);
  const float tall = float(std::max(height, 1));
  fadeTop = std::clamp(fadeTop, 0.0f, tall);
  fadeBottom = std::clamp(fadeBottom, 0.0f, tall - fadeTop);
  auto s = made("band", width, height, [=](Sprite& s) {
    const float w = float(s.width()), h = float(s.height());
    auto smooth = [](float distance, float over) {
      if (over <= 0.0f) return 1.0f;
      const float t = std::clamp(distance / over, 0.0f, 1.0f);
      return t * t * (3.0f - 2.0f * t);
    };
    paint(s, fill, [&](glm::vec2 p) {
      // Rows run top to bottom.
      return smooth(std::min(p.x, w - p.x), fade) * smooth(p.y, fadeTop) *
             smooth(h - p.y, fadeBottom);
    });
  });
  s->border =
      glm::vec4(std::ceil(fade), std::ceil(fadeBottom), std::ceil(fade), std::ceil(fadeTop));
  return s;
}

std::unique_ptr<Sprite> SpritePainter::arrow(int size, glm::vec4 fill, glm::vec4 outline,
                                             float outlineWidth) {
  return made("arrow", size, size, [=](Sprite& s) {
    const float n = float(s.width());
    const float m = outlineWidth + 1.0f;  // room for the outline
    const float mid = n * 0.5f;
    const float shaftHalf = n * 0.16f;
    const float headStart = n * 0.5f;
    const std::array<glm::vec2, 7> shape{{{m, mid - shaftHalf},
                                          {headStart, mid - shaftHalf},
                                          {headStart, m},
                                          {n - m, mid},
                                          {headStart, n - m},
                                          {headStart, mid + shaftHalf},
                                          {m, mid + shaftHalf}}};
    if (!(outlineWidth > 0.0f)) {
      paint(s, fill, [&](glm::vec2 p) { return coverage(polygon(p, shape)); });
      return;
    }
    // The outline, then the fill over it: each pixel's two layers from one distance.
    for (int y = 0; y < s.height(); ++y) {
      uint8_t* row = s.row(y);
      for (int x = 0; x < s.width(); ++x) {
        const float d = polygon({float(x) + 0.5f, float(y) + 0.5f}, shape);
        if (const float amount = coverage(d - outlineWidth); amount > 0.0f)
          blendOver(row + 4 * x, outline, amount);
        if (const float amount = coverage(d); amount > 0.0f) blendOver(row + 4 * x, fill, amount);
      }
    }
  });
}

std::unique_ptr<Sprite> SpritePainter::face(int size, FaceExpression expression, glm::vec4 skin,
                                            glm::vec4 ink) {
  return made("face", size, size, [=](Sprite& s) {
    const float n = float(s.width());
    const glm::vec2 c(n * 0.5f);
    const float line = std::max(1.5f, n * 0.05f);
    const float r = n * 0.5f - line - 1.0f;
    paint(s, ink, [&](glm::vec2 p) { return coverage(circle(p, c, r + line)); });
    paint(s, skin, [&](glm::vec2 p) { return coverage(circle(p, c, r)); });
    const float eyeY = c.y - r * 0.25f, eyeX = r * 0.35f, eyeR = r * 0.11f;
    glm::vec2 lo, hi, lo2, hi2;
    discBox({c.x - eyeX, eyeY}, eyeR, lo, hi);
    discBox({c.x + eyeX, eyeY}, eyeR, lo2, hi2);
    paintWithin(s, lo, hi2, ink, [&](glm::vec2 p) {
      return coverage(
          std::min(circle(p, {c.x - eyeX, eyeY}, eyeR), circle(p, {c.x + eyeX, eyeY}, eyeR)));
    });
    // The mouth as a polyline: an arc bending down (smile, y down) or up (frown).
    std::vector<glm::vec2> mouth;
    const float mouthY = c.y + r * 0.35f, halfWidth = r * 0.45f;
    float bend = 0.0f;
    switch (expression) {
      case FaceExpression::Happy:
        bend = r * 0.22f;
        break;
      case FaceExpression::Sad:
        bend = -r * 0.18f;
        break;
      case FaceExpression::Neutral:
        bend = 0.0f;
        break;
      case FaceExpression::Surprised:
        discBox({c.x, mouthY}, r * 0.16f, lo, hi);
        paintWithin(s, lo, hi, ink, [&](glm::vec2 p) {
          return coverage(circle(p, {c.x, mouthY}, r * 0.16f));
        });
        return;
    }
    for (int i = 0; i <= 16; ++i) {
      const float t = float(i) / 16.0f * 2.0f - 1.0f;
      mouth.push_back({c.x + t * halfWidth, mouthY + bend * (1.0f - t * t) - bend * 0.5f});
    }
    lo = hi = mouth.front();
    for (const glm::vec2& m : mouth) {
      lo = glm::min(lo, m);
      hi = glm::max(hi, m);
    }
    const glm::vec2 reach(line * 0.5f + 1.5f);
    paintWithin(s, lo - reach, hi + reach, ink,
                [&](glm::vec2 p) { return coverage(polyline(p, mouth) - line * 0.5f); });
  });
}

std::unique_ptr<Sprite> SpritePainter::stickerText(const Font* font, std::string_view text,
                                                   float px, const StickerStyle& style) {
  if (!font || px <= 0.0f) return nullptr;
  const float grow = std::max(style.outlineWidth, 0.0f);
  const glm::vec2 shadowShift = style.shadow.w > 0.0f ? style.shadowOffset : glm::vec2(0.0f);
  const int pad =
      int(std::ceil(grow + std::max(std::abs(shadowShift.x), std::abs(shadowShift.y)))) + 2;
  const glm::ivec2 size = font->lineBox(text, px, pad);
  auto painter = [font, text = std::string(text), px, style, grow, shadowShift, pad](Sprite& s) {
    const std::unique_ptr<Sprite> glyphs = font->rasterizeLine(text, px, pad);
    const int w = glyphs->width(), h = glyphs->height();
    std::vector<float> fill(size_t(w) * size_t(h));
    for (size_t i = 0; i < fill.size(); ++i) fill[i] = float(glyphs->pixels()[i]) / 255.0f;
    const std::vector<float> body = grow > 0.0f ? dilate(fill, w, h, grow) : fill;
    auto at = [&](const std::vector<float>& mask, glm::vec2 p) {
      const int x = int(p.x), y = int(p.y);
      if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
      return mask[size_t(y) * size_t(w) + size_t(x)];
    };
    if (style.shadow.w > 0.0f)
      paint(s, style.shadow, [&](glm::vec2 p) { return at(body, p - shadowShift); });
    if (grow > 0.0f) paint(s, style.outline, [&](glm::vec2 p) { return at(body, p); });
    paint(s, style.fill, [&](glm::vec2 p) { return at(fill, p); });
  };
  // Painted later, the font must outlive the wait: only one its owners share can.
  if (paintLater())
    if (std::shared_ptr<const Font> keep = font->weak_from_this().lock())
      return std::make_unique<Sprite>("sticker text", size.x, size.y,
                                      [keep, painter](Sprite& s) { painter(s); });
  auto s = std::make_unique<Sprite>("sticker text", size.x, size.y);
  painter(*s);
  return s;
}

std::unique_ptr<Sprite> SpritePainter::joystickRing(int size, float thickness, glm::vec4 colour) {
  return made("joystick ring", size, size, [=](Sprite& s) {
    const float n = float(s.width());
    const glm::vec2 c(n * 0.5f);
    const float r = n * 0.5f - thickness * 0.5f - 1.0f;
    paint(s, colour,
          [&](glm::vec2 p) { return coverage(std::abs(circle(p, c, r)) - thickness * 0.5f); });
  });
}

std::unique_ptr<Sprite> SpritePainter::joystickKnob(int size, glm::vec4 fill, glm::vec4 edge) {
  return made("joystick knob", size, size, [=](Sprite& s) {
    const float n = float(s.width());
    const glm::vec2 c(n * 0.5f);
    const float line = std::max(1.5f, n * 0.04f);
    const float r = n * 0.5f - 1.0f;
    paint(s, edge, [&](glm::vec2 p) { return coverage(circle(p, c, r)); });
    paint(s, fill, [&](glm::vec2 p) { return coverage(circle(p, c, r - line)); });
  });
}

}  // namespace engine::ui
