#pragma once
// One laid-out element: an active object under a canvas, with its frame and what the canvas
// groups above it decided. Elements are listed in draw order (back to front).
#include "engine/ui/LayoutFrame.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Canvas;

struct UiElement {
  SceneObject* object = nullptr;
  Canvas* canvas = nullptr;
  LayoutFrame frame;
  float alpha = 1.0f;         // product of the canvas groups' alphas
  bool interactable = true;   // every group above allows it
  bool blocksPointer = true;  // every group above lets the pointer hit it
};

}  // namespace engine::ui
