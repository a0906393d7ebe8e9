/*
 * Converts anchors, offsets and pivot into the pixel frame used for drawing and hit tests; the
 * screen conversions read the frame stored by the last layout.
 */
#include "engine/ui/UiRect.h"

namespace engine::ui {

void UiRect::setOffsetMin(glm::vec2 value) {
  // Moves the lower left edges and keeps the upper right: at pivot 0.5, raising the offset by 10
  // takes 10 off the size and shifts the position by 5.
  const glm::vec2 delta = value - offsetMin();
  sizeDelta -= delta;
  anchoredPosition += delta * (glm::vec2(1.0f) - pivot);
}

void UiRect::setOffsetMax(glm::vec2 value) {
  const glm::vec2 delta = value - offsetMax();
  sizeDelta += delta;
  anchoredPosition += delta * pivot;
}

void UiRect::stretchToParent() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

glm::vec2 UiRect::effectiveScale() const {
  const glm::vec3 s = transform().localScale();
  return scale * glm::vec2(s.x, s.y);
}

LayoutFrame UiRect::placeIn(const LayoutFrame& parent) const {
  const glm::vec2 lo = anchorMin * parent.size;
  const glm::vec2 hi = anchorMax * parent.size;
  const glm::vec2 size = (hi - lo) + sizeDelta;
  // The pivot's place in the parent's own units, then the rect grows from it, scaled.
  const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  const glm::vec2 s = effectiveScale();
  LayoutFrame f;
  f.size = size;
  f.pivot = pivot;
  f.pxPerUnit = parent.pxPerUnit * s;
  // The size stays unscaled and pxPerUnit carries the scale, so children inherit it. In an
  // unscaled parent at 0, size 100, pivot 0.5 and scale 2 placed at 100 start at 0 and span 200
  // pixels.
  f.origin = parent.origin + (pivotAt - size * pivot * s) * parent.pxPerUnit;
  f.windowHeight = parent.windowHeight;
  return f;
}

bool UiRect::screenToLocal(glm::vec2 windowPixel, glm::vec2& local) const {
  if (!laidOut_ || frame_.degenerate()) return false;
  local = frame_.fromWindow(windowPixel) - frame_.size * frame_.pivot;
  return true;
}

glm::vec2 UiRect::localToScreen(glm::vec2 local) const {
  return frame_.toWindow(local + frame_.size * frame_.pivot);
}

}  // namespace engine::ui
