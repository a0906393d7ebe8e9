/*
 * Computes canvas scales from the component's settings, by window size in scaleFactor and by
 * camera distance in depthScale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Canvas::scaleFactor(glm::vec2 size) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(constantScale, 1e-4f);
  if (size.x <= 0.0f || size.y <= 0.0f || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f)
    return 1.0f;
  // Blending in log space makes 2x wider and 2x taller cancel out at 0.5.
  const float w = std::log2(size.x / referenceResolution.x);
  const float h = std::log2(size.y / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // A 2560 x 720 window on a 1280 x 720 reference has w = 1 and h = 0, so m = 0.5 gives 2^0.5,
  // about 1.41.
  return std::exp2(w + (h - w) * m);
}

float Canvas::depthScale(float depth) const {
  const float lo = std::max(minScale, 1e-4f);
  // std::clamp needs lo <= hi, so a smaller maxScale is raised to lo.
  const float hi = std::max(maxScale, lo);
  if (depth <= 1e-4f) return hi;
  return std::clamp(std::max(referenceDistance, 1e-4f) / depth, lo, hi);
}

}  // namespace engine::ui
