#include "engine/cameras/CameraDirector.h"

#include <algorithm>
#include <vector>

#include "engine/cameras/CameraSystem.h"
#include "engine/cameras/ImpulseListener.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace engine::cameras {
namespace {

const std::string& nameOf(const VirtualCamera* c) {
  static const std::string none;
  return c ? c->object().name() : none;
}

}  // namespace

float CameraDirector::easeInOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float CameraDirector::blendSeconds(const VirtualCamera* from, const VirtualCamera* to) const {
  const std::string& a = nameOf(from);
  const std::string& b = nameOf(to);
  auto lookup = [&](const std::string& f, const std::string& t) -> const CameraBlendOverride* {
    for (const CameraBlendOverride& o : blends)
      if (o.from == f && o.to == t) return &o;
    return nullptr;
  };
  const CameraBlendOverride* hit = lookup(a, b);
  if (!hit) hit = lookup("*", b);
  if (!hit) hit = lookup(a, "*");
  if (!hit) hit = lookup("*", "*");
  return std::max(hit ? hit->seconds : defaultBlend, 0.0f);
}

float CameraDirector::blendProgress() const {
  return blending() ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
}

void CameraDirector::onEnable() {
  CameraSystem::of(runtime());
}

void CameraDirector::onDisable() {
  live_ = nullptr;
  from_ = nullptr;
  duration_ = 0.0f;
  hasOutput_ = false;
}

VirtualCamera* CameraDirector::choose() const {
  candidates_.clear();
  runtime().findComponents(candidates_);
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : candidates_) {
    if (!c->isActiveAndEnabled()) continue;
    if (!best || c->priority() > best->priority() ||
        (c->priority() == best->priority() && c->raisedAt() > best->raisedAt()))
      best = c;
  }
  return best;
}

void CameraDirector::startBlend(VirtualCamera* previous, VirtualCamera* next) {
  const float seconds = hasOutput_ ? blendSeconds(previous, next) : 0.0f;
  if (seconds <= 0.0f) {
    duration_ = 0.0f;
    from_ = nullptr;
    return;
  }
  // An interrupted blend continues from what is on screen now, so the view never jumps.
  if (blending() || !previous) {
    from_ = nullptr;
    fromPose_ = unshaken_;
  } else {
    from_ = previous;
    fromPose_ = previous->pose();
  }
  elapsed_ = 0.0f;
  duration_ = seconds;
}

void CameraDirector::evaluate(float dt) {
  VirtualCamera* best = choose();
  if (best != live_.get()) {
    if (best) startBlend(live_.get(), best);
    live_ = best;
  } else if (blending()) {
    elapsed_ += dt;
  }
  VirtualCamera* live = live_.get();
  if (!live) {
    if (hasOutput_) write();  // nothing to show: hold the last view
    return;
  }
  const CameraPose target = live->pose();
  if (blending()) {
    // The previous camera keeps moving during the blend (a follow camera keeps up).
    if (VirtualCamera* from = from_.get()) fromPose_ = from->pose();
    unshaken_ = CameraPose::blend(fromPose_, target, blendWeight());
    // Frame times summed in float fall a hair short of the blend time: a tenth of a
    // millisecond counts as done, so a 1 s blend ends on frame 60 at 60 Hz.
    if (elapsed_ + 1e-4f >= duration_) {
      duration_ = 0.0f;
      from_ = nullptr;
      unshaken_ = target;
    }
  } else {
    unshaken_ = target;
  }
  hasOutput_ = true;
  write();
}

void CameraDirector::write() {
  output_ = unshaken_;
  if (auto* listener = getComponent<ImpulseListener>(); listener && listener->isActiveAndEnabled())
    output_ = listener->apply(output_);
  transform().setPositionAndRotation(output_.position, output_.rotation);
  if (auto* camera = getComponent<Camera>()) camera->fieldOfView = output_.fieldOfView;
}

}  // namespace engine::cameras
