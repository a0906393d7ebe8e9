#include "engine/ui/Image.h"

#include <algorithm>
#include <array>

#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {
namespace {

// A quad between two points of the frame's own units, mirrored frames included: the
// window corners are sorted and the UVs follow them.
void addLocalQuad(UiDrawList& out, const Sprite* sprite, const LayoutFrame& f, glm::vec2 lo,
                  glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& colour) {
  // Local y is up and v runs down the rows: the top edge (hi.y) takes uvLo's row.
  glm::vec2 p0 = f.toWindow({lo.x, hi.y});
  glm::vec2 p1 = f.toWindow({hi.x, lo.y});
  glm::vec2 uv0{uvLo.x, 1.0f - uvHi.y};
  glm::vec2 uv1{uvHi.x, 1.0f - uvLo.y};
  if (p0.x > p1.x) {
    std::swap(p0.x, p1.x);
    std::swap(uv0.x, uv1.x);
  }
  if (p0.y > p1.y) {
    std::swap(p0.y, p1.y);
    std::swap(uv0.y, uv1.y);
  }
  out.addQuad(sprite, p0, p1, uv0, uv1, colour);
}

}  // namespace

glm::vec2 Image::nativeSize() const {
  return sprite ? glm::vec2(float(sprite->width()), float(sprite->height())) : glm::vec2(0.0f);
}

void Image::draw(const LayoutFrame& frame, const glm::vec4& tint, UiDrawList& out) const {
  const glm::vec4 c = colour * tint;
  if (c.w <= 0.0f || frame.size.x <= 0.0f || frame.size.y <= 0.0f) return;
  if (type == ImageType::Sliced && sprite && sprite->border != glm::vec4(0.0f)) {
    drawSliced(frame, c, out);
    return;
  }
  glm::vec2 lo{0.0f}, hi = frame.size, uvLo{0.0f}, uvHi{1.0f};
  if (type == ImageType::Filled) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillOrigin == FillOrigin::Left) {
      hi.x = frame.size.x * amount;
      uvHi.x = amount;
    } else {
      lo.x = frame.size.x * (1.0f - amount);
      uvLo.x = 1.0f - amount;
    }
  }
  addLocalQuad(out, sprite.get(), frame, lo, hi, uvLo, uvHi, c);
}

void Image::drawSliced(const LayoutFrame& frame, const glm::vec4& c, UiDrawList& out) const {
  const glm::vec2 texSize = nativeSize();
  const glm::vec4 b = sprite->border;  // left, bottom, right, top in sprite pixels
  glm::vec2 lowEdge = glm::vec2(b.x, b.y) * borderScale;
  glm::vec2 highEdge = glm::vec2(b.z, b.w) * borderScale;
  // Borders wider than the rect shrink together so the corners still meet.
  for (int axis = 0; axis < 2; ++axis) {
    const float sum = lowEdge[axis] + highEdge[axis];
    if (sum > frame.size[axis] && sum > 0.0f) {
      const float k = frame.size[axis] / sum;
      lowEdge[axis] *= k;
      highEdge[axis] *= k;
    }
  }
  const std::array<float, 4> xs{0.0f, lowEdge.x, frame.size.x - highEdge.x, frame.size.x};
  const std::array<float, 4> ys{0.0f, lowEdge.y, frame.size.y - highEdge.y, frame.size.y};
  const std::array<float, 4> us{0.0f, b.x / texSize.x, 1.0f - b.z / texSize.x, 1.0f};
  const std::array<float, 4> vs{0.0f, b.y / texSize.y, 1.0f - b.w / texSize.y, 1.0f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      addLocalQuad(out, sprite.get(), frame, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                   {us[i + 1], vs[j + 1]}, c);
}

}  // namespace engine::ui
