/*
 * Keeps RGBA8 pixels in one tightly packed buffer and converts between its bytes and 0..1 colours.
 * The constructor forces a size of at least 1x1 and a buffer to match, which the index arithmetic
 * in pixel() and setPixel() relies on. loadPng() ends in that constructor, and savePng() hands the
 * buffer to writePng().
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>

namespace engine::render {

namespace {
// Atomic, so textures created on different threads still get distinct ids; the first is 1.
std::atomic<uint64_t> gNextTextureId{1};

uint8_t toByte(float v) {
  // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(std::move(rgba)),
      id_(gNextTextureId++) {
  // Missing bytes become 0 and surplus ones are cut.
  pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
}

glm::vec4 Texture::pixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::setPixel(int x, int y, const glm::vec4& color) {
  // Writes outside the image are dropped, whereas pixel() clamps to the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  for (int i = 0; i < 4; ++i) p[i] = toByte(color[i]);
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb deliver RGBA whatever the file holds; channels only receives the file's
  // own count.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = "cannot read image " + path + ": " + stbi_failure_reason();
    return nullptr;
  }
  std::vector<uint8_t> pixels(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(pixels));
}

bool Texture::writePng(const std::string& path, int width, int height, const uint8_t* rgba,
                       std::string* error) {
  if (width <= 0 || height <= 0 || !rgba ||
      !stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
    if (error) *error = "cannot write image " + path;
    return false;
  }
  return true;
}

bool Texture::savePng(const std::string& path, std::string* error) const {
  return writePng(path, width_, height_, pixels_.data(), error);
}

std::shared_ptr<Texture> Texture::solid(const glm::vec4& color) {
  auto t = std::make_shared<Texture>(1, 1, std::vector<uint8_t>(4));
  t->setPixel(0, 0, color);
  return t;
}

}  // namespace engine::render
