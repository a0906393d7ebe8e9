/*
 * Registers up to two callbacks on the runtime's renderer and keeps their ids, with a non-null
 * renderer_ marking the attached state that both methods test first.
 */
#include "game/scenery/CameraHooks.h"

#include "engine/render/Renderer.h"

namespace Skerry {

bool CameraHooks::attach(engine::Runtime& runtime, BeforeCamera before, AfterMain afterMain) {
  if (renderer_) return false;
  renderer_ = engine::render::Renderer::find(runtime);
  if (!renderer_) return false;
  // An empty callback registers nothing and leaves its id at 0, which detach skips.
  if (before) before_ = renderer_->addBeforeCameraListener(std::move(before));
  if (afterMain)
    after_ = renderer_->addOverlay(
        [call = std::move(afterMain)](const engine::render::OverlayContext&) { call(); });
  return true;
}

void CameraHooks::detach() {
  if (!renderer_) return;
  if (before_) renderer_->removeListener(before_);
  if (after_) renderer_->removeListener(after_);
  renderer_ = nullptr;
  before_ = after_ = 0;
}

}  // namespace Skerry
