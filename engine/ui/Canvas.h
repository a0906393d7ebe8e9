#pragma once
// The root of a UI tree. A screen canvas covers the window and scales its content from a
// reference resolution, so a HUD laid out once fits any window and aspect. A world canvas
// hangs at its object's position in the world (a name plate over a racer): it is projected
// through the camera each frame, always faces it, and keeps a readable size.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class CanvasMode { ScreenSpace, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
 public:
  CanvasMode mode = CanvasMode::ScreenSpace;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1280.0f, 720.0f};  // [Units: canvas units] [Limit: > 0]
  // 0 follows the width, 1 the height, in between a logarithmic blend of both.
  float matchWidthOrHeight = 0.5f;  // [Limit: 0..1]
  float constantScale = 1.0f;       // [Units: px per canvas unit] [Limit: > 0]
  int sortOrder = 0;                // higher draws later (on top) and is hit first

  // World canvases: the camera they are seen through (empty: the main camera), and how
  // their size follows distance. Scale = referenceDistance / depth, clamped, on top of the
  // screen scale; minScale == maxScale gives a constant pixel size.
  Handle<Camera> worldCamera;
  float referenceDistance = 10.0f;  // [Units: m] [Limit: > 0]
  float minScale = 0.5f;            // [Limit: > 0]
  float maxScale = 1.0f;            // [Limit: >= minScale]
  float maxDistance = 500.0f;       // [Units: m] [Limit: > 0] hidden beyond
  // [Units: px] while the point it hangs on is in the window, the canvas is kept at least this
  // far inside the window's edges (a plate over a racer by the edge is not cut off); < 0: it
  // may run off the window.
  float screenMargin = -1.0f;
  // World canvases that yield are not drawn while a nearer one that yields too covers any of
  // them on the screen (signs over a course at different depths never pile up).
  bool yieldToNearer = false;

  // Pixels per canvas unit for a window of `size` pixels.
  float scaleFactor(glm::vec2 size) const;
  // The extra scale of a world canvas seen at `depth` metres.
  float depthScale(float depth) const;
};

}  // namespace engine::ui
