/*
 * Each late update projects a box around the model to window pixels and treats it as the obstacle
 * for the messages and the picture. Messages are shifted from the home positions recorded at
 * start, while the picture keeps its pinned point and changes only its pivot. The measuring relies
 * on the frames of the last layout, so nothing moves until a rect has been laid out. Messages go
 * first, then the picture, which also avoids the visible letters and remembers its spot between
 * frames.
 */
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
  // With letters at y 100, 40 high, and a rider starting at 130, this is 118 - 140 = -22; the new
  // top of 78 passes a limit of 12, so -22 is returned.
  const float up = (rider.y - kPadding) - (ink.y + ink.height);
  if (ink.y + up >= top) return up;
  const float down = (rider.y + rider.height + kPadding) - ink.y;
  if (ink.y + ink.height + down <= bottom) return down;
  // Neither side has room: go up to the limit, but letters already above it stay put instead of
  // being pulled down.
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
                               const std::vector<ScreenRect>& shown, int previous) {
  auto clear = [&](const ScreenRect& r) {
    if (!inside(r, screen) || overlap(r, rider, kPadding)) return false;
    for (const ScreenRect& m : shown)
      if (overlap(r, m, kPadding)) return false;
    return true;
  };
  // Keeping a spot that is still clear stops the picture hopping between places as the rider
  // moves.
  if (previous >= 0 && previous < kSpotCount && clear(candidates[size_t(previous)]))
    return previous;
  for (int i = 0; i < kSpotCount; ++i)
    if (clear(candidates[size_t(i)])) return i;
  int best = 0;
  float least = std::numeric_limits<float>::max();
  for (int i = 0; i < kSpotCount; ++i) {
    const ScreenRect& r = candidates[size_t(i)];
    // Area off the screen counts as covered too: a 100 by 50 picture with 20 px past the left edge
    // adds 5000 - 4000 = 1000.
    float covered = sharedArea(r, rider) + (r.width * r.height - sharedArea(r, screen));
    for (const ScreenRect& m : shown) covered += sharedArea(r, m);
    // On a tie the earlier spot wins.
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
  // The camera's picture can differ in size from the window: a 540 px high view in a 1080 px
  // window doubles both coordinates.
  const float toWindow = windowHeight > 0.0f ? windowHeight / float(camera->pixelHeight) : 1.0f;
  const engine::Transform& t = m->transform();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the index pick min or max per axis: 5 is binary 101, so max x, min y, max
    // z.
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
  // One home per message, null entries included, so both lists share an index; `messages` must be
  // filled before this runs.
  _homes.clear();
  for (engine::ui::Text* text : messages) {
    auto* rect = text ? text->getComponent<engine::ui::UiRect>() : nullptr;
    _homes.push_back(rect ? rect->anchoredPosition : glm::vec2(0.0f));
  }
}

std::optional<ScreenRect> RiderClearance::ink(const engine::ui::Text& text) {
  // A message faded out between two numbers of the count-down covers nothing.
  if (!text.object().activeInHierarchy() || text.text.empty() || text.colour.w < 0.05f)
    return std::nullopt;
  auto* rect = text.getComponent<engine::ui::UiRect>();
  if (!rect || !rect->laidOut()) return std::nullopt;
  const engine::ui::LayoutFrame& f = rect->frame();
  // Measured from the text itself, as the rect may be larger than its letters; the outline adds
  // its width on both sides.
  const glm::vec2 size =
      (text.preferredSize() + glm::vec2(2.0f * text.outlineWidth)) * glm::abs(f.pxPerUnit);
  const glm::vec2 centre = rect->screenRect().centre();
  return ScreenRect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

void RiderClearance::onLateUpdate() {
  float windowHeight = 0.0f;
  for (engine::ui::Text* text : messages)
    if (auto* r = text ? text->getComponent<engine::ui::UiRect>() : nullptr; r && r->laidOut())
      windowHeight = r->frame().windowHeight;
  if (picture && picture->laidOut()) windowHeight = picture->frame().windowHeight;
  if (windowHeight <= 0.0f) return;
  const std::optional<ScreenRect> rider = riderRect(windowHeight);
  if (!rider) return;
  for (size_t i = 0; i < messages.size() && i < _homes.size(); ++i) clearMessage(i, *rider);
  clearPicture(*rider);
}

void RiderClearance::clearMessage(size_t i, const ScreenRect& rider) {
  engine::ui::Text* message = messages[i];
  auto* rect = message ? message->getComponent<engine::ui::UiRect>() : nullptr;
  if (!rect) return;
  const glm::vec2 home = _homes[i];
  const std::optional<ScreenRect> shown = ink(*message);
  if (!shown) {
    rect->anchoredPosition = home;
    return;
  }
  // The letters as they stand at home: the last layout had the shift of the frame before.
  const float pxPerUnit = std::abs(rect->frame().pxPerUnit.y);
  if (pxPerUnit <= 0.0f) return;
  ScreenRect atHome = *shown;
  // Canvas y points up and window y down: a message 20 units above home at 2 px per unit stands 40
  // px higher, so 40 is added back. Without this the shift would be worked out from an already
  // shifted place and the message would jump back and forth.
  atHome.y += (rect->anchoredPosition.y - home.y) * pxPerUnit;
  const float windowHeight = rect->frame().windowHeight;
  const float shift = messageShift(atHome, rider, kPadding, windowHeight * 0.75f);
  rect->anchoredPosition = home - glm::vec2(0.0f, shift / pxPerUnit);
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
  std::vector<ScreenRect> shown;
  for (engine::ui::Text* text : messages)
    if (text)
      if (auto letters = ink(*text)) shown.push_back(*letters);
  // The parent's rect serves as the screen bounds, and the result becomes the next frame's
  // previous spot.
  _spot = chooseSpot(candidates, parent->screenRect(), rider, shown, _spot);
  // Spot 0 is centred on the point with its bottom edge there, which gives a pivot of (0.5, 0).
  const ScreenRect& r = candidates[size_t(_spot)];
  // Back from the rect to the pivot that puts it there (y up from its bottom edge).
  picture->pivot = {(at.x - r.x) / size.x, (r.y + r.height - at.y) / size.y};
}

}  // namespace UI
