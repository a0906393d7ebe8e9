#pragma once
// Off-screen targets by id. A temporary target is asked for with a description, lives until
// released (or until its camera is done) and is bound to every shader sampler whose name
// hashes to its id, so a later pass can read it by name.
#include <algorithm>

#include "engine/render/PropertyId.h"

namespace engine::render {

using RenderTargetId = PropertyId;
// The camera's own colour target: the scene before post-processing, the screen after it.
constexpr RenderTargetId kCameraTarget = 0;
// The camera's depth once its opaque stage is drawn, readable by samplers of this name in
// the passes after it when one of the camera's passes asks for it
// (RenderPass::setReadsCameraDepth): raw depth-buffer values, 0 near .. 1 far.
constexpr RenderTargetId kCameraDepthTexture = propertyId("_CameraDepthTexture");

enum class TargetFormat { Rgba8, Rgba16f };

struct RenderTargetDesc {
  int width = 1;   // [Units: px] [Limit: >= 1]
  int height = 1;  // [Units: px] [Limit: >= 1]
  TargetFormat format = TargetFormat::Rgba8;
  bool depth = false;  // with a depth buffer of its own
  bool linear = true;  // filtered sampling (off: nearest)

  // A target 1/divisor the size of the camera's, rounded down as integer division does
  // (640x361 at 2 gives 320x180), never smaller than one pixel.
  static RenderTargetDesc scaled(int cameraWidth, int cameraHeight, int divisor) {
    RenderTargetDesc d;
    divisor = std::max(divisor, 1);
    d.width = std::max(cameraWidth / divisor, 1);
    d.height = std::max(cameraHeight / divisor, 1);
    return d;
  }
  bool operator==(const RenderTargetDesc&) const = default;
};

}  // namespace engine::render
