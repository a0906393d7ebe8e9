#pragma once
// The UI service: lays out the canvases, routes the pointer, touches, Enter/Space and
// gamepad A to buttons in FramePhase::Input (right after engine::input latches, so clicks
// land before any update), and hands everything to the render backend as the renderer's
// overlay (draw()). It makes no GPU call of its own.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameOrder.h"
#include "engine/core/Handle.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

namespace engine::ui {

class Button;

class UiSystem : public RuntimeSystem {
 public:
  explicit UiSystem(Runtime& runtime);
  ~UiSystem() override;

  // The runtime's UI service, created on first use (after engine::input's, so that the
  // input phase reads this frame's devices).
  static UiSystem& of(Runtime& runtime);

  // Lays out every canvas for a window of `windowSize` pixels; world canvases through
  // `camera` (nullptr: the main camera).
  void layout(glm::vec2 windowSize, const Camera* camera = nullptr);
  const std::vector<UiElement>& elements() const { return layout_.elements(); }
  // One frame of input against the last layout. Clicks run inside.
  void route(const UiInput& input);
  // The last layout as quads.
  void buildDrawList(UiDrawList& out) const;

  // The interactable button under a window pixel, or nullptr; a graphic that catches the
  // pointer without a button above it hides what is below.
  Button* buttonAt(glm::vec2 windowPixel) const;
  // Whether a UI graphic catches the pointer there (so the world should not react).
  bool pointerOverUi(glm::vec2 windowPixel) const;
  // Whether a button can be clicked now: live, interactable, laid out, not gated by a group.
  bool canClick(const Button& button) const;

  Button* focused() const;
  void setFocus(Button* button);

  // The renderer's overlay: layout for the drawable through its main camera, then the quads
  // to the context's surface. Images are uploaded by the backend, which frees them with
  // its other GPU objects.
  void draw(const render::OverlayContext& context);

  void onPhase(FramePhase phase, Runtime& runtime) override;
  void onSceneUnloaded(Runtime& runtime) override;

 private:
  int hitIndex(glm::vec2 windowPixel) const;
  Button* owningButton(int elementIndex) const;
  void setPressed(Button* button);

  Runtime& runtime_;
  UiLayout layout_;
  UiDrawList drawList_;
  std::vector<render::OverlayDraw> draws_;  // drawList_'s commands, kept for their capacity
  std::vector<uint64_t> releasedSprites_;
  Handle<Button> focused_;
  Handle<Button> pressed_;
};

}  // namespace engine::ui
