#pragma once
// A picture for the UI: 8-bit pixels on the CPU (RGBA, or coverage only for font atlases),
// uploaded to the GPU once by the renderer and again only after markChanged().
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

enum class PixelFormat { Rgba8, Alpha8 };

class Sprite {
 public:
  Sprite(std::string name, int width, int height, PixelFormat format = PixelFormat::Rgba8);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  int channels() const { return format_ == PixelFormat::Rgba8 ? 4 : 1; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Rows top to bottom.
  uint8_t* row(int y) { return pixels_.data() + size_t(y) * size_t(width_) * channels(); }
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
  PixelFormat format_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint64_t version_ = 1;
  mutable bool uploaded_ = false;
};

}  // namespace engine::ui
