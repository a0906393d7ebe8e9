/*
 * Paints a horse's head from distances to simple shapes and shows the picture that fits the
 * object's current roll. On each late update the roll is turned into a frame index, and the frame
 * is painted if its slot is still empty and then kept. Painting turns every pixel back to the
 * upright horse and asks for the colour there, so the shapes exist in one pose only. The slots are
 * filled from const methods, which is why the list of frames is mutable.
 */
#include "content/scenes/HorseLogoImage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/Palette.h"
#include "content/art/Shapes2D.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

namespace content {
namespace {

using glm::vec2;
using glm::vec4;
using shapes::circleDistance;
using shapes::cover;
using shapes::over;
using shapes::polygonDistance;

const vec4 kNavy = palette::kUiNavy;
const vec4 kCoat = palette::kUiAccent;
const vec4 kCoatLight{1.0f, 0.89f, 0.6f, 1.0f};
const vec4 kCoatShade{0.96f, 0.70f, 0.30f, 1.0f};
const vec4 kMane = palette::rounded(palette::kRacers[0]);
const vec4 kManeShade{0.86f, 0.36f, 0.07f, 1.0f};

// Outlines in unit coordinates (0..1, y up), the horse facing right.
const vec2 kHead[] = {{0.34f, 0.06f}, {0.64f, 0.06f}, {0.62f, 0.34f}, {0.84f, 0.41f},
                      {0.92f, 0.48f}, {0.92f, 0.59f}, {0.68f, 0.76f}, {0.63f, 0.84f},
                      {0.58f, 0.96f}, {0.50f, 0.82f}, {0.38f, 0.73f}, {0.29f, 0.42f}};
// The edge from (0.29, 0.42) to (0.34, 0.06) is also the back of the neck in the head's outline.
// Move both together, or a gap or an overlap appears between them.
const vec2 kManeShape[] = {{0.40f, 0.76f}, {0.29f, 0.42f}, {0.34f, 0.06f}, {0.20f, 0.06f},
                           {0.15f, 0.30f}, {0.22f, 0.56f}, {0.30f, 0.72f}};
const vec2 kManeFacet[] = {{0.29f, 0.42f}, {0.34f, 0.06f}, {0.20f, 0.06f}, {0.15f, 0.30f}};
const vec2 kCheek[] = {{0.44f, 0.44f}, {0.62f, 0.34f}, {0.64f, 0.60f}};
const vec2 kMuzzle[] = {{0.74f, 0.50f}, {0.92f, 0.48f}, {0.92f, 0.59f}, {0.72f, 0.66f}};
const vec2 kBrow[] = {{0.50f, 0.70f}, {0.68f, 0.76f}, {0.60f, 0.62f}};
const vec2 kInnerEar[] = {{0.575f, 0.90f}, {0.535f, 0.82f}, {0.60f, 0.82f}};
const vec2 kPivot{0.49f, 0.06f};  // the bottom of the neck: the swing turns about it

// The picture at one unrotated point.
vec4 shade(vec2 p, float px) {
  // In unit coordinates: the silhouette is grown outward by this much, and the extra rim stays
  // navy.
  const float outline = 0.022f;
  const float head = polygonDistance(p, kHead);
  const float mane = polygonDistance(p, kManeShape);
  const float body = std::min(head, mane);
  const float alpha = cover(body - outline, px);
  if (alpha <= 0.0f) return vec4(0.0f);
  // Navy lies under everything, so whatever the later layers leave uncovered reads as outline. The
  // layers are painted back to front, and their order matters.
  vec4 c = kNavy;
  c = over(c, kMane, cover(mane, px));
  c = over(c, kManeShade, cover(polygonDistance(p, kManeFacet), px));
  // A band of 0.011 on both sides of the head's edge, kept to the mane. The coat painted next
  // hides the inner half, which leaves a thin line between head and mane.
  c = over(c, kNavy, cover(std::abs(head) - outline * 0.5f, px) * cover(mane, px));
  c = over(c, kCoat, cover(head, px));
  // Multiplied by the head's coverage because the cheek has a corner right on the head's outline.
  c = over(c, kCoatShade, cover(polygonDistance(p, kCheek), px) * cover(head, px));
  c = over(c, kCoatLight, cover(polygonDistance(p, kMuzzle), px));
  c = over(c, kCoatLight, cover(polygonDistance(p, kBrow), px));
  c = over(c, kMane, cover(polygonDistance(p, kInnerEar), px));
  c = over(c, kNavy, cover(circleDistance(p, {0.70f, 0.655f}, 0.036f), px));  // eye
  c = over(c, vec4(1.0f), cover(circleDistance(p, {0.713f, 0.67f}, 0.012f), px));
  c = over(c, kNavy, cover(circleDistance(p, {0.875f, 0.555f}, 0.014f), px));  // nostril
  // A small smile under the muzzle: a ring segment.
  const float ring = std::abs(circleDistance(p, {0.85f, 0.55f}, 0.06f)) - 0.008f;
  // The ring's middle line runs from y = 0.49 to y = 0.61. The cut keeps the bottom and drops the
  // top, and the limit on x trims the left end.
  const bool lowerArc = p.y < 0.53f && p.x > 0.80f;
  if (lowerArc) c = over(c, kNavy, cover(ring, px));
  // Blending worked on opaque navy, so the silhouette's own coverage is put back last to give soft
  // outer edges.
  c.w = alpha;
  return c;
}

}  // namespace

std::unique_ptr<engine::ui::Sprite> HorseLogoImage::paint(int size, float degrees) {
  auto sprite =
      std::make_unique<engine::ui::Sprite>("HorseLogo" + std::to_string(degrees), size, size);
  const float radians = glm::radians(degrees);
  const float cs = std::cos(radians), sn = std::sin(radians);
  // The horse is drawn at 80 % of the frame, centred, so the widest roll stays inside.
  const float fit = 0.8f;
  // One frame pixel measured in the horse's units, used to soften edges: at size 256 it is 1 /
  // 204.8, about 0.005.
  const float px = 1.0f / (static_cast<float>(size) * fit);
  const vec2 frameCentre{0.5f, 0.5f};
  const vec2 horseCentre{0.54f, 0.5f};
  for (int y = 0; y < size; ++y) {
    uint8_t* row = sprite->row(y);
    for (int x = 0; x < size; ++x) {
      // Frame pixel (rows top down) to unit coordinates, y up.
      const vec2 f{(x + 0.5f) / size, 1.0f - (y + 0.5f) / size};
      // Dividing by the fit shrinks the horse: the frame's left edge, 0, maps to -0.085 and its
      // right edge, 1, to 1.165, which leaves a margin around the shapes.
      const vec2 local = (f - frameCentre) / fit + horseCentre;
      // Undo the roll about the pivot.
      const vec2 d = local - kPivot;
      // The sample point turns the opposite way to the picture. At 90 degrees a pixel left of the
      // pivot reads the point above it, so the horse leans counter-clockwise.
      const vec2 p = kPivot + vec2(cs * d.x + sn * d.y, -sn * d.x + cs * d.y);
      const vec4 c = shade(p, px);
      for (int k = 0; k < 4; ++k)
        row[x * 4 + k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    }
  }
  return sprite;
}

// With 16 degrees in steps of 1 there are 33 slots, and slot 16 is upright. Only that one is
// painted here, so a sprite is there from the start.
HorseLogoImage::HorseLogoImage(int size) : size_(size) {
  const int steps = static_cast<int>(std::lround(kMaxDegrees / kStepDegrees));
  frames_.resize(static_cast<size_t>(2 * steps + 1));
  sprite = frame(static_cast<size_t>(steps));
}

// The index must lie within the list. The reference stays good because the list is not resized
// after construction.
const std::shared_ptr<const engine::ui::Sprite>& HorseLogoImage::frame(size_t index) const {
  // Painted on first use: a whole swing's worth at once would stall the first frame.
  if (!frames_[index]) {
    const int steps = static_cast<int>(frames_.size() / 2);
    frames_[index] = paint(size_, (static_cast<int>(index) - steps) * kStepDegrees);
  }
  return frames_[index];
}

// Rounds to the nearest step and then clamps: 3.4 degrees gives slot 19, and 40 degrees gives the
// last slot, 32.
size_t HorseLogoImage::frameIndex(float degrees) const {
  const int steps = static_cast<int>(frames_.size() / 2);
  const int k = std::clamp(static_cast<int>(std::lround(degrees / kStepDegrees)), -steps, steps);
  return static_cast<size_t>(k + steps);
}

// The frame stays owned by this object, so the pointer must not outlive it.
const engine::ui::Sprite* HorseLogoImage::frameFor(float degrees) const {
  return frame(frameIndex(degrees)).get();
}

void HorseLogoImage::onLateUpdate() {
  // An angle read as 350 becomes -10. Without this a small clockwise roll would clamp to the
  // widest counter-clockwise frame.
  const float roll = std::remainder(transform().localEulerAngles().z, 360.0f);  // -180..180
  sprite = frame(frameIndex(roll));
}

}  // namespace content
