/*
 * Mixes two camera poses; weights outside 0..1 are clamped, and weight 0.5 between fields of view
 * 60 and 40 gives 50.
 */
#include "engine/cameras/CameraPose.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace engine::cameras {

CameraPose CameraPose::blend(const CameraPose& a, const CameraPose& b, float weight) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  return {a.position + (b.position - a.position) * w, math::slerp(a.rotation, b.rotation, w),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * w};
}

}  // namespace engine::cameras
