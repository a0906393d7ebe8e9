#pragma once
// What the UI wants drawn this frame: textured, coloured quads in window pixels (y down), in
// back-to-front order, batched by texture. Built without any GPU so that tests can read it;
// the render backend only uploads and draws it (as an overlay batch, engine/render/Overlay.h).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Overlay.h"

namespace engine::ui {

class Sprite;

// Position in window px (y down), uv down the sprite's rows, straight alpha.
using UiVertex = render::OverlayVertex;

struct UiDrawCommand {
  const Sprite* texture = nullptr;  // nullptr: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UiDrawList {
 public:
  void clear();
  // p0 top left, p1 bottom right; uv0 and uv1 at those corners. Fully transparent quads
  // are dropped.
  void addQuad(const Sprite* texture, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
               const glm::vec4& colour);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
};

}  // namespace engine::ui
