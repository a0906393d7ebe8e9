/*
 * Collects quads into shared vertex and index arrays, extending the last draw command while the
 * texture stays the same.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine::ui {

void UiDrawList::clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

void UiDrawList::addQuad(const Sprite* texture, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0,
                         glm::vec2 uv1, const glm::vec4& colour) {
  if (colour.w <= 0.0f || p0.x == p1.x || p0.y == p1.y) return;
  // Adding 0.5 makes the cast to bytes round: 0.5 gives 127.5 + 0.5 = 128.
  const glm::vec4 c = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
  const glm::u8vec4 rgba(c);
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({p0, uv0, rgba});
  vertices_.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, rgba});
  vertices_.push_back({p1, uv1, rgba});
  vertices_.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, rgba});
  // Only the last command is compared, so textures A, B, A stay three commands and the draw order
  // holds.
  if (commands_.empty() || commands_.back().texture != texture)
    commands_.push_back({texture, static_cast<uint32_t>(indices_.size()), 0});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  commands_.back().indexCount += 6;
}

}  // namespace engine::ui
