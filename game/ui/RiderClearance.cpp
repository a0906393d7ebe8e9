#include "game/ui/RiderClearance.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ui/ScreenRects.h"

namespace UI {

using engine::ui::ScreenRect;

namespace {

using screen_rects::overlap;
using screen_rects::sharedArea;

bool inside(const ScreenRect& r, const ScreenRect& screen) {
  return r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.x + screen.width &&
         r.y + r.height <= screen.y + screen.height;
}

}  // namespace

float RiderClearance::messageShift(const ScreenRect& ink, const ScreenRect& rider, float top,
                                   float bottom) {
  if (!overlap(ink, rider, kPadding)) return 0.0f;
  const float up = (rider.y - kPadding) - (ink.y + ink.height);
  if (ink.y + up >= top) return up;
  const float down = (rider.y + rider.height + kPadding) - ink.y;
  if (ink.y + ink.height + down <= bottom) return down;
  return std::min(0.0f, top - ink.y);
}

std::array<ScreenRect, RiderClearance::kSpotCount> RiderClearance::spots(glm::vec2 at,
                                                                         glm::vec2 size,
                                                                         const ScreenRect& rider) {
  const bool leftOfRider = at.x <= rider.centre().x;
  const float above = at.y - size.y;
  return {{
      {at.x - size.x * 0.5f, above, size.x, size.y},  // over the point, as the scene has it
      {leftOfRider ? at.x - size.x - kPadding : at.x + kPadding, above, size.x, size.y},
      {at.x - size.x * 0.5f, rider.y - kPadding - size.y, size.x, size.y},
      {leftOfRider ? rider.x - kPadding - size.x : rider.x + rider.width + kPadding, above,
       size.x, size.y},
  }};
}

int RiderClearance::chooseSpot(const std::array<ScreenRect, kSpotCount>& candidates,
                               const ScreenRect& screen, const ScreenRect& rider,
                               const std::optional<ScreenRect>& message, int previous) {
  auto clear = [&](const ScreenRect& r) {
    return inside(r, screen) && !overlap(r, rider, kPadding) &&
           !(message && overlap(r, *message, kPadding));
  };
  if (previous >= 0 && previous < kSpotCount && clear(candidates[size_t(previous)]))
    return previous;
  for (int i = 0; i < kSpotCount; ++i)
    if (clear(candidates[size_t(i)])) return i;
  int best = 0;
  float least = std::numeric_limits<float>::max();
  for (int i = 0; i < kSpotCount; ++i) {
    const ScreenRect& r = candidates[size_t(i)];
    const float covered = sharedArea(r, rider) + (message ? sharedArea(r, *message) : 0.0f) +
                          (r.width * r.height - sharedArea(r, screen));  // off screen too
    if (covered < least) {
      least = covered;
      best = i;
    }
  }
  return best;
}

std::optional<ScreenRect> RiderClearance::riderRect(float windowHeight) const {
  const engine::SceneObject* m = model.get();
  const engine::Camera* camera = engine::Camera::main(runtime());
  if (!m || !camera || camera->pixelHeight <= 0) return std::nullopt;
  const float toWindow = windowHeight > 0.0f ? windowHeight / float(camera->pixelHeight) : 1.0f;
  const engine::Transform& t = m->transform();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 local{(corner & 1) ? boxMax.x : boxMin.x, (corner & 2) ? boxMax.y : boxMin.y,
                          (corner & 4) ? boxMax.z : boxMin.z};
    const auto screen = camera->worldToScreen(t.position() + t.rotation() * local);
    if (!screen) return std::nullopt;
    const glm::vec2 p = glm::vec2(screen->x, screen->y) * toWindow;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return ScreenRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RiderClearance::onStart() {
  if (message)
    if (auto* rect = message->getComponent<engine::ui::UiRect>())
      _messageHome = rect->anchoredPosition;
}

std::optional<ScreenRect> RiderClearance::messageInk() const {
  if (!message || !message->object().activeInHierarchy() || message->text.empty())
    return std::nullopt;
  auto* rect = message->getComponent<engine::ui::UiRect>();
  if (!rect || !rect->laidOut()) return std::nullopt;
  const engine::ui::LayoutFrame& f = rect->frame();
  const glm::vec2 ink = (message->preferredSize() + glm::vec2(2.0f * message->outlineWidth)) *
                        glm::abs(f.pxPerUnit);
  const glm::vec2 centre = rect->screenRect().centre();
  return ScreenRect{centre.x - ink.x * 0.5f, centre.y - ink.y * 0.5f, ink.x, ink.y};
}

void RiderClearance::onLateUpdate() {
  float windowHeight = 0.0f;
  for (engine::ui::UiRect* r : {message ? message->getComponent<engine::ui::UiRect>() : nullptr,
                                picture})
    if (r && r->laidOut()) windowHeight = r->frame().windowHeight;
  if (windowHeight <= 0.0f) return;
  const std::optional<ScreenRect> rider = riderRect(windowHeight);
  if (!rider) return;
  clearMessage(*rider);
  clearPicture(*rider);
}

void RiderClearance::clearMessage(const ScreenRect& rider) {
  auto* rect = message ? message->getComponent<engine::ui::UiRect>() : nullptr;
  const std::optional<ScreenRect> shown = messageInk();
  if (!rect) return;
  if (!shown) {
    rect->anchoredPosition = _messageHome;
    return;
  }
  // The letters as they stand at home: the last layout had the shift of the frame before.
  const float pxPerUnit = std::abs(rect->frame().pxPerUnit.y);
  if (pxPerUnit <= 0.0f) return;
  ScreenRect home = *shown;
  home.y += (rect->anchoredPosition.y - _messageHome.y) * pxPerUnit;
  const float windowHeight = rect->frame().windowHeight;
  const float shift = messageShift(home, rider, kPadding, windowHeight * 0.75f);
  rect->anchoredPosition = _messageHome - glm::vec2(0.0f, shift / pxPerUnit);
}

void RiderClearance::clearPicture(const ScreenRect& rider) {
  if (!picture || !picture->laidOut() || picture->transform().localScale().x <= 0.0f) return;
  const engine::ui::LayoutFrame& f = picture->frame();
  engine::SceneObject* parentObject = picture->object().parent();
  auto* parent = parentObject ? parentObject->getComponent<engine::ui::UiRect>() : nullptr;
  if (!parent || !parent->laidOut()) return;
  // At full size: the frame's own scale is the pop's.
  const glm::vec2 size = f.size * picture->scale * glm::abs(parent->frame().pxPerUnit);
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // The point the game pinned the picture to: its pivot, wherever the pivot now is.
  const glm::vec2 at = f.toWindow(f.size * f.pivot);
  const auto candidates = spots(at, size, rider);
  std::optional<ScreenRect> ink = messageInk();
  _spot = chooseSpot(candidates, parent->screenRect(), rider, ink, _spot);
  const ScreenRect& r = candidates[size_t(_spot)];
  // Back from the rect to the pivot that puts it there (y up from its bottom edge).
  picture->pivot = {(at.x - r.x) / size.x, (r.y + r.height - at.y) / size.y};
}

}  // namespace UI
