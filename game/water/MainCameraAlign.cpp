/*
 * Moves the object from a before-camera listener on the renderer, which onEnable adds, onPresent
 * retries while there is none, and onDisable removes.
 */
#include "game/water/MainCameraAlign.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace WaterSystem {

float MainCameraAlign::QuantizeValue(float value) const {
  return quantizeValue * std::trunc(value / quantizeValue);
}

void MainCameraAlign::UpdatePosition(engine::Camera& camera) {
  if (camera.isPreview) return;
  const glm::vec3 p = camera.transform().transformPoint({0.0f, 0.0f, forwards});
  // With a step of 6.25, a spot at x = 13 snaps to 12.5.
  transform().setPosition({QuantizeValue(p.x), yOffset, QuantizeValue(p.z)});
}

void MainCameraAlign::onEnable() {
  listen();
}

void MainCameraAlign::onPresent() {
  if (_listener == 0) listen();
}

void MainCameraAlign::listen() {
  // Without a renderer nothing is drawn, so there is nothing to keep ahead of yet.
  if (auto* renderer = engine::render::Renderer::find(runtime()))
    _listener = renderer->addBeforeCameraListener([this](engine::Camera& c) { UpdatePosition(c); });
}

void MainCameraAlign::onDisable() {
  if (_listener == 0) return;
  // The listener captures a raw `this`, so one left registered would call into the component after
  // its destruction.
  if (auto* renderer = engine::render::Renderer::find(runtime()))
    renderer->removeListener(_listener);
  _listener = 0;
}

}  // namespace WaterSystem
