#pragma once
// An RGBA8 image on the CPU (rows top to bottom), uploaded to the GPU lazily and again after
// markChanged(). PNG files are read and written with stb.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

enum class TextureFilter { Linear, Point };
enum class TextureWrap { Clamp, Repeat };

class Texture {
 public:
  // `rgba` holds width * height * 4 bytes; a wrong size is padded with transparent black.
  Texture(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  // The colour at (x, y), y down, in 0..1; clamped to the edges.
  glm::vec4 pixel(int x, int y) const;
  void setPixel(int x, int y, const glm::vec4& color);
  void markChanged() { ++version_; }

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  bool mipmaps = false;

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  // nullptr and a one-line reason in `error` when the file is missing or not an image.
  static std::shared_ptr<Texture> loadPng(const std::string& path, std::string* error = nullptr);
  bool savePng(const std::string& path, std::string* error = nullptr) const;
  static bool writePng(const std::string& path, int width, int height, const uint8_t* rgba,
                       std::string* error = nullptr);

  // A 1x1 texture of one colour.
  static std::shared_ptr<Texture> solid(const glm::vec4& color);

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace engine::render
