#pragma once
// Private to engine/render: draws overlay batches (the UI) with OpenGL 3.3 core calls. Keeps
// one texture per overlay image, uploaded once (again at a new version), freed when the
// image's owner says it is gone.
#include <cstdint>
#include <unordered_map>

#include "engine/render/Overlay.h"

namespace engine::render {

class GlOverlay {
 public:
  GlOverlay() = default;
  // Does not touch GL (the context may be gone): release() first.
  ~GlOverlay() = default;
  GlOverlay(const GlOverlay&) = delete;
  GlOverlay& operator=(const GlOverlay&) = delete;

  // Into the bound framebuffer; depth test, culling, scissor and blending are switched back
  // as found (the blend function stays the overlay's).
  void draw(const OverlayBatch& batch, int width, int height);
  void release();

 private:
  bool init();
  unsigned textureFor(const OverlayImage& image);
  void forget(const OverlayBatch& batch);

  struct Texture {
    unsigned name = 0;
    uint64_t version = 0;
  };
  bool ready_ = false;
  bool failed_ = false;
  unsigned program_ = 0;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  unsigned white_ = 0;
  int viewportLocation_ = -1;
  std::unordered_map<uint64_t, Texture> textures_;
};

}  // namespace engine::render
