/*
 * Holds a sprite's pixels, filled at construction or by a stored painter on first read, and passes
 * the ids of destroyed sprites to the renderer through a mutex-guarded list.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace engine::ui {
namespace {

std::atomic<uint64_t> gNextId{1};

struct Released {
  std::mutex mutex;
  std::vector<uint64_t> ids;
};
// Never destroyed: sprites held by other statics (the default font) die after it would.
Released& released() {
  static Released* r = new Released;
  return *r;
}

}  // namespace

// The pixel buffer is sized from width_, height_ and format_, so those must stay declared before
// pixels_.
Sprite::Sprite(std::string name, int width, int height, PixelFormat format)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      pixels_(size_t(width_) * size_t(height_) * size_t(channels()), 0),
      id_(gNextId++) {}

Sprite::Sprite(std::string name, int width, int height, std::function<void(Sprite&)> paint,
               PixelFormat format)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      paint_(std::move(paint)),
      id_(gNextId++) {}

// A painter reads and writes the pixels through the accessors: it is taken out first.
void Sprite::paintNow() const {
  std::function<void(Sprite&)> paint = std::move(paint_);
  // A moved-from std::function may still test as set; without this the painter's own pixel access
  // would start painting again.
  paint_ = nullptr;
  pixels_.assign(size_t(width_) * size_t(height_) * size_t(channels()), 0);
  paint(const_cast<Sprite&>(*this));
}

Sprite::~Sprite() {
  // Without an upload there is no texture to free.
  if (!uploaded_) return;
  Released& r = released();
  std::lock_guard lock(r.mutex);
  r.ids.push_back(id_);
}

// Coordinates outside the picture read the nearest edge pixel.
glm::u8vec4 Sprite::rgba(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * size_t(channels());
  const std::vector<uint8_t>& p = painted();
  if (format_ == PixelFormat::Alpha8) return {255, 255, 255, p[i]};
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

std::vector<uint64_t> Sprite::takeReleasedIds() {
  Released& r = released();
  std::lock_guard lock(r.mutex);
  std::vector<uint64_t> out;
  // The swap empties the shared list, so an id is handed out once.
  out.swap(r.ids);
  return out;
}

}  // namespace engine::ui
