#pragma once
// Private to engine/ui: draws a UiDrawList with OpenGL 3.3 core calls. Keeps one texture per
// sprite, uploaded once (again after Sprite::markChanged()), freed when the sprite goes.
#include <cstdint>
#include <unordered_map>

namespace engine::ui {

class Sprite;
class UiDrawList;

class UiGlRenderer {
 public:
  UiGlRenderer() = default;
  // Does not touch GL (the context may be gone): release() first.
  ~UiGlRenderer() = default;
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  // Into the bound framebuffer; depth test, culling, scissor and blending are switched back
  // as found (the blend function stays the overlay's).
  void draw(const UiDrawList& list, int width, int height);
  void release();

 private:
  bool init();
  unsigned textureFor(const Sprite* sprite);
  void freeReleasedSprites();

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

}  // namespace engine::ui
