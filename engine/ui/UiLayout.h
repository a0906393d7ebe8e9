#pragma once
// Lays out every active canvas for a window size: screen canvases scaled from their
// reference resolution, world canvases projected through a camera. Writes each UiRect's
// frame and lists the elements in draw order.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiElement.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

namespace engine::ui {

class Canvas;

class UiLayout {
 public:
  // `camera` sees the world canvases (a canvas' own worldCamera wins); without one they are
  // left out.
  void build(Runtime& runtime, glm::vec2 windowSize, const Camera* camera);
  const std::vector<UiElement>& elements() const { return elements_; }
  // The element of an object in the last build, or nullptr.
  const UiElement* find(const SceneObject* object) const;

 private:
  struct Root {
    Canvas* canvas;
    LayoutFrame frame;
    float depth;  // world canvases: metres from the camera; screen canvases: 0
    size_t order;
  };
  bool rootFrame(Canvas& canvas, glm::vec2 windowSize, const Camera* camera, Root& out) const;
  void dropCovered();
  void walk(SceneObject& object, Canvas& canvas, const LayoutFrame& parent, float alpha,
            bool interactable, bool blocks, bool isRoot);

  std::vector<Canvas*> canvases_;
  std::vector<Root> roots_;
  std::vector<UiElement> elements_;
};

}  // namespace engine::ui
