#pragma once
// The render module's face for what draws over the main camera's finished frame (the UI):
// textured, coloured quads in window pixels, handed to the render backend, which uploads
// the images it has not seen (or has seen at an older version) and draws them. No GPU type
// appears here, so a module that draws overlays needs no GL of its own.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace engine::render {

struct OverlayVertex {
  glm::vec2 position;  // [Units: window px, y down]
  glm::vec2 uv;        // [Units: 0..1, v down the image's rows]
  glm::u8vec4 colour;  // straight (not premultiplied) alpha
};

// The pixels one draw samples, kept by their owner on the CPU, rows top to bottom.
struct OverlayImage {
  uint64_t id = 0;       // 0: none (plain colour); never reused for another image
  uint64_t version = 0;  // a new version is uploaded again
  int width = 0;         // [Units: px]
  int height = 0;        // [Units: px]
  bool coverage = false;  // one byte a pixel, drawn as white with that alpha; else RGBA8
  const uint8_t* pixels = nullptr;
};

struct OverlayDraw {
  OverlayImage image;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;  // triangles, three indices each
};

// One overlay's frame: drawn in order, back to front, blended over what is there.
struct OverlayBatch {
  std::span<const OverlayVertex> vertices;
  std::span<const uint32_t> indices;
  std::span<const OverlayDraw> draws;
  // Images gone since the last batch: the backend frees its copies.
  std::span<const uint64_t> releasedImages;
};

// Where an overlay draws: the screen of the frame being rendered.
class OverlaySurface {
 public:
  virtual ~OverlaySurface() = default;
  // Into the bound framebuffer of `width` x `height` pixels. Depth test, culling, scissor
  // and blending are left as found (the blend function stays the overlay's).
  virtual void drawOverlay(const OverlayBatch& batch, int width, int height) = 0;
};

// A surface on the OpenGL 3.3 context current on this thread, apart from any renderer's
// frame: a tool's or a test's framebuffer.
class OverlayPainter : public OverlaySurface {
 public:
  // Frees the GPU copies; with the context still current, before it goes away.
  virtual void release() = 0;
};
// nullptr with a one-line reason when the current context is missing or older.
std::unique_ptr<OverlayPainter> createGlOverlayPainter(std::string* error);

struct OverlayContext {
  int drawableWidth;         // [Units: px]
  int drawableHeight;        // [Units: px]
  Camera* mainCamera;        // may be null
  OverlaySurface* surface;   // never null while a frame is drawn on a GPU
};

}  // namespace engine::render
