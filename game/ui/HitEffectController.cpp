#include "game/ui/HitEffectController.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"

namespace UI {

void HitEffectController::onStart() {
  _camera = engine::Camera::main(runtime());
  if (engine::SceneObject* picture = object().child(0)) {
    _imageRect = picture->getComponent<engine::ui::UiRect>();
    _effectImage = picture->getComponent<engine::ui::Image>();
  }
  Managers::EventManager::Instance()->ONOpponentKicked.subscribe(
      this, &HitEffectController::ONOpponentKicked);
}

void HitEffectController::ONOpponentKicked(glm::vec3 position) {
  if (!_imageRect || effectTextSprites.empty()) return;
  if (!placeAt(position)) return;  // behind the camera: nothing to point at
  // One show-up at a time: two routines would fight over the scale, and the older one's
  // shrink would hide the newer picture while it should be fully shown.
  stopRoutine(_showUp);
  _showUp = startRoutine(EffectShowUpRoutine());
}

// The world point as seen by the camera, turned into the picture's anchored position inside
// its parent rect (which covers the screen), so that it lands on that pixel at any window
// size and canvas scale.
bool HitEffectController::placeAt(const glm::vec3& world) {
  if (!_camera) _camera = engine::Camera::main(runtime());
  if (!_camera) return false;
  const std::optional<glm::vec3> screen = _camera->worldToScreen(world);
  if (!screen) return false;
  glm::vec2 pixel(screen->x, screen->y);
  engine::SceneObject* parentObject = _imageRect->object().parent();
  auto* parent = parentObject ? parentObject->getComponent<engine::ui::UiRect>() : nullptr;
  glm::vec2 inParent;  // [Units: canvas units, y up] from the parent's bottom left
  glm::vec2 parentSize;
  // The camera projects into its render target's pixels, which on a high-density display
  // are more than the window pixels the layout works in.
  if (parent && parent->laidOut() && _camera->pixelHeight > 0)
    pixel *= parent->frame().windowHeight / float(_camera->pixelHeight);
  if (glm::vec2 local; parent && parent->screenToLocal(pixel, local)) {
    parentSize = parent->rectSize();
    inParent = local + parentSize * parent->frame().pivot;
  } else {
    // Not laid out yet (no frame drawn): canvas units taken as the camera's pixels.
    parentSize = {float(_camera->pixelWidth), float(_camera->pixelHeight)};
    inParent = {pixel.x, parentSize.y - pixel.y};
  }
  const glm::vec2 anchorPoint = _imageRect->anchorMin * parentSize;
  _imageRect->anchoredPosition = inParent - anchorPoint;
  return true;
}

void HitEffectController::setScale(float s) {
  _imageRect->transform().setLocalScale(glm::vec3(s));
}

engine::Routine HitEffectController::EffectShowUpRoutine() {
  co_await engine::wait(kRevealDelay);
  const int count = static_cast<int>(effectTextSprites.size());
  const int pick = engine::globalRandom().range(0, count);
  if (_effectImage) _effectImage->sprite = effectTextSprites[static_cast<size_t>(pick)];
  // Grows from where a cut-short show-up left it (0 for a fresh picture), so a quick second
  // kick does not snap the picture away first.
  const float from = _imageRect->transform().localScale().x;
  for (EasedRamp ramp(kPopTime); ramp.step(time().deltaTime);) {
    setScale(ramp.lerp(from, 1.0f));
    co_await engine::nextFrame();
  }
  co_await engine::wait(kHoldTime);
  for (EasedRamp ramp(kPopTime); ramp.step(time().deltaTime);) {
    setScale(ramp.lerp(1.0f, 0.0f));
    co_await engine::nextFrame();
  }
}

}  // namespace UI
