#pragma once
// The placement of a UI element inside its parent's rect: anchors, pivot, anchored position,
// size and scale, in canvas units with y up (anchor (0, 0) is the parent's bottom left).
// The layout pass writes the resulting frame back so that game code can read where the
// element is on screen and convert screen points into it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutFrame.h"

namespace engine::ui {

class UiRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f};         // [Units: fraction of the parent rect] [Limit: 0..1]
  glm::vec2 anchorMax{0.5f};         // [Units: fraction of the parent rect] [Limit: 0..1]
  glm::vec2 pivot{0.5f};             // [Units: fraction of this rect] [Limit: 0..1 usually]
  glm::vec2 anchoredPosition{0.0f};  // [Units: canvas units, y up] pivot from the anchor point
  glm::vec2 sizeDelta{100.0f};       // [Units: canvas units] size beyond the anchors' span
  // Multiplies the object's transform scale (x, y); scales about the pivot, children too.
  glm::vec2 scale{1.0f};  // [Limit: any; negative mirrors]

  // Edges relative to the anchors, as an alternative to anchoredPosition and sizeDelta.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  void setOffsetMin(glm::vec2 value);
  void setOffsetMax(glm::vec2 value);
  // Anchors (0, 0) to (1, 1) and both offsets zero: covers the whole parent.
  void stretchToParent();
  void setAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  glm::vec2 effectiveScale() const;
  // This rect placed inside a parent frame.
  LayoutFrame placeIn(const LayoutFrame& parent) const;

  // --- Results of the last layout ---------------------------------------------------------
  bool laidOut() const { return laidOut_; }
  const LayoutFrame& frame() const { return frame_; }
  ScreenRect screenRect() const { return frame_.screenRect(); }
  glm::vec2 rectSize() const { return frame_.size; }  // [Units: canvas units]
  // A window pixel (y down) as a point relative to this rect's pivot, in canvas units, y up;
  // false if the rect has not been laid out or is scaled to nothing.
  bool screenToLocal(glm::vec2 windowPixel, glm::vec2& local) const;
  // A point relative to the pivot (canvas units, y up) to window pixels (y down).
  glm::vec2 localToScreen(glm::vec2 local) const;

  void setFrame(const LayoutFrame& frame) {
    frame_ = frame;
    laidOut_ = true;
  }

 private:
  LayoutFrame frame_;
  bool laidOut_ = false;
};

}  // namespace engine::ui
