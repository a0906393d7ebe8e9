#pragma once
// A picture for the UI: 8-bit pixels on the CPU (RGBA, or coverage only for font atlases),
// uploaded to the GPU once by the renderer and again only after markChanged(). A sprite may be
// painted when its pixels are first read instead of when it is made: a picture a run that
// draws nothing never needs then costs nothing but its size.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

enum class PixelFormat { Rgba8, Alpha8 };

class Sprite {
 public:
  Sprite(std::string name, int width, int height, PixelFormat format = PixelFormat::Rgba8);
  // Painted by `paint` (onto clear pixels) at the first read of its pixels, from any accessor.
  Sprite(std::string name, int width, int height, std::function<void(Sprite&)> paint,
         PixelFormat format = PixelFormat::Rgba8);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  int channels() const { return format_ == PixelFormat::Rgba8 ? 4 : 1; }
  std::vector<uint8_t>& pixels() { return painted(); }
  const std::vector<uint8_t>& pixels() const { return painted(); }
  // Rows top to bottom.
  uint8_t* row(int y) { return painted().data() + size_t(y) * size_t(width_) * channels(); }
  // False while the painting waits for the first read.
  bool isPainted() const { return !paint_; }
  glm::u8vec4 rgba(int x, int y) const;  // Alpha8 reads as white with that alpha

  // Edges kept unstretched when an image draws this sprite sliced (nine patches).
  glm::vec4 border{0.0f};  // [Units: px] left, bottom, right, top [Limit: >= 0]

  // Process-unique, never reused, so a renderer's cache cannot mistake a new sprite for a
  // freed one at the same address.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  void markChanged() { ++version_; }
  // Set by a renderer once it holds a texture for this sprite.
  void noteUploaded() const { uploaded_ = true; }

  // Ids of uploaded sprites destroyed since the last call, so a renderer can free their
  // textures.
  static std::vector<uint64_t> takeReleasedIds();

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<uint8_t>& painted() const {
    if (paint_) paintNow();
    return pixels_;
  }
  void paintNow() const;

  PixelFormat format_;
  mutable std::vector<uint8_t> pixels_;
  mutable std::function<void(Sprite&)> paint_;
  uint64_t id_;
  uint64_t version_ = 1;
  mutable bool uploaded_ = false;
};

}  // namespace engine::ui
