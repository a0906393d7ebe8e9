/*
 * Turns the active canvases into one flat list of elements with pixel frames, in draw order. A
 * build collects the outermost canvases, gives each a root frame, sorts them back to front, drops
 * world canvases that yield to nearer ones, then walks each object tree depth first. Frames, alpha
 * and group flags pass down the walk by value. The list holds raw pointers and is refilled by
 * every build, so keep nothing from it across builds.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {
namespace {

// A canvas below another active one gets no root of its own: the outer canvas' walk reaches its
// objects and lists them under the outer canvas.
bool underAnotherCanvas(const SceneObject& object) {
  for (SceneObject* p = object.parent(); p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>(); c && c->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

void UiLayout::build(Runtime& runtime, glm::vec2 windowSize, const Camera* camera) {
  elements_.clear();
  roots_.clear();
  canvases_.clear();
  runtime.findComponents(canvases_);
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled() || underAnotherCanvas(c->object())) continue;
    Root root{c, {}, 0.0f, roots_.size()};
    if (rootFrame(*c, windowSize, camera, root)) roots_.push_back(root);
  }
  // Far name plates first, so near ones cover them.
  std::stable_sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) {
    // Lower sortOrder goes behind. Within one sortOrder 30 m comes before 5 m, and screen
    // canvases, at depth 0, come after the world ones in front of the camera; full ties keep the
    // order they were found in.
    if (a.canvas->sortOrder != b.canvas->sortOrder)
      return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.depth > b.depth;
  });
  dropCovered();
  for (const Root& r : roots_) walk(r.canvas->object(), *r.canvas, r.frame, 1.0f, true, true, true);
}

// Nearest first: a yielding world canvas that meets one already kept is left out.
void UiLayout::dropCovered() {
  // Points into roots_, so that vector must stay untouched until the loop below ends: drops are
  // only marked there and removed afterwards.
  std::vector<const Root*> kept;
  std::vector<bool> drop(roots_.size(), false);
  for (size_t k = roots_.size(); k-- > 0;) {
    const Root& r = roots_[k];
    // Screen canvases and those that do not yield take no part: they are neither dropped nor a
    // reason to drop another.
    if (r.canvas->mode != CanvasMode::WorldSpace || !r.canvas->yieldToNearer) continue;
    const glm::vec2 lo = r.frame.origin, hi = lo + r.frame.size * r.frame.pxPerUnit;
    for (const Root* n : kept) {
      const glm::vec2 nlo = n->frame.origin, nhi = nlo + n->frame.size * n->frame.pxPerUnit;
      if (lo.x < nhi.x && nlo.x < hi.x && lo.y < nhi.y && nlo.y < hi.y) drop[k] = true;
    }
    if (!drop[k]) kept.push_back(&r);
  }
  size_t out = 0;
  for (size_t k = 0; k < roots_.size(); ++k)
    if (!drop[k]) roots_[out++] = roots_[k];
  roots_.resize(out);
}

bool UiLayout::rootFrame(Canvas& canvas, glm::vec2 windowSize, const Camera* camera,
                         Root& out) const {
  LayoutFrame& f = out.frame;
  f.windowHeight = windowSize.y;
  const float scale = canvas.scaleFactor(windowSize);
  if (canvas.mode == CanvasMode::ScreenSpace) {
    f.pxPerUnit = glm::vec2(scale);
    f.size = windowSize / scale;
    f.pivot = glm::vec2(0.5f);
    return true;
  }
  const Camera* eye = canvas.worldCamera ? canvas.worldCamera.get() : camera;
  if (!eye) return false;
  const auto p = eye->worldToScreen(canvas.transform().position());
  if (!p || p->z > canvas.maxDistance) return false;
  // The camera projects into its own pixel size, which may differ from this window's.
  const glm::vec2 toWindow(windowSize.x / float(std::max(eye->pixelWidth, 1)),
                           windowSize.y / float(std::max(eye->pixelHeight, 1)));
  // With a 960x540 camera and a 1920x1080 window, (480, 135) scales to (960, 270) and flips to
  // (960, 810).
  const glm::vec2 at(p->x * toWindow.x, windowSize.y - p->y * toWindow.y);
  const UiRect* rect = canvas.getComponent<UiRect>();
  f.size = rect ? rect->sizeDelta : glm::vec2(0.0f);
  f.pivot = rect ? rect->pivot : glm::vec2(0.5f);
  f.pxPerUnit = glm::vec2(scale * canvas.depthScale(p->z));
  f.origin = at - f.size * f.pivot * f.pxPerUnit;
  const bool pointInWindow =
      at.x >= 0.0f && at.x <= windowSize.x && at.y >= 0.0f && at.y <= windowSize.y;
  if (canvas.screenMargin >= 0.0f && pointInWindow) {
    const glm::vec2 extent = f.size * f.pxPerUnit;
    // In a window 800 wide with margin 10, an extent of 200 allows 10..590. An extent of 1000
    // gives 10 and -210, which min and max below put in order for the clamp.
    const glm::vec2 lo(canvas.screenMargin), hi = windowSize - extent - canvas.screenMargin;
    // A canvas wider than the window keeps its pivot's side in; no clamp flips it.
    f.origin = glm::clamp(f.origin, glm::min(lo, hi), glm::max(lo, hi));
  }
  out.depth = p->z;
  return true;
}

void UiLayout::walk(SceneObject& object, Canvas& canvas, const LayoutFrame& parent, float alpha,
                    bool interactable, bool blocks, bool isRoot) {
  if (auto* g = object.getComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
    const float a = std::clamp(g->alpha, 0.0f, 1.0f);
    // A group that ignores its parents starts again from its own values. Otherwise alphas multiply
    // (0.5 inside 0.5 gives 0.25) and a flag that is false above stays false.
    if (g->ignoreParentGroups) {
      alpha = a;
      interactable = g->interactable;
      blocks = g->blocksPointer;
    } else {
      alpha *= a;
      interactable = interactable && g->interactable;
      blocks = blocks && g->blocksPointer;
    }
  }
  LayoutFrame frame = parent;
  if (auto* rect = object.getComponent<UiRect>()) {
    // The root's frame already comes from rootFrame, so it is only stored. An object without a
    // UiRect hands its parent's frame on unchanged.
    if (!isRoot) frame = rect->placeIn(parent);
    rect->setFrame(frame);
  }
  // Listed before its children, so they draw over it and are hit first.
  elements_.push_back({&object, &canvas, frame, alpha, interactable, blocks});
  for (size_t i = 0; i < object.childCount(); ++i) {
    SceneObject* child = object.child(i);
    if (child->activeSelf() && !child->destroyPending())
      walk(*child, canvas, frame, alpha, interactable, blocks, false);
  }
}

const UiElement* UiLayout::find(const SceneObject* object) const {
  for (const UiElement& e : elements_)
    if (e.object == object) return &e;
  return nullptr;
}

}  // namespace engine::ui
