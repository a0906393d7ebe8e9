#include "content/art/JetSkiArt.h"

#include <iterator>
#include <vector>

#include "content/art/MeshBuilder.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace content::art {

namespace {

using engine::render::hexColor;

const glm::vec4 kWhite = hexColor(0xffffff);
const glm::vec4 kRubber = hexColor(0x23252b);
const glm::vec4 kMat = hexColor(0x34373e);
const glm::vec4 kMetal = hexColor(0x9aa1ab);

// One cross-section of the hull. [Units: m]
struct HullSection {
  float z;
  float gunwale;  // half width at the deck edge
  float chine;    // half width where the bottom turns into the side
  float keelY, chineY, gunwaleY;
};

// Stern to bow: the sides flare out above the chine; the bow narrows and lifts to a point.
constexpr HullSection kHull[] = {
    {-1.50f, 0.56f, 0.50f, -0.20f, -0.12f, 0.40f}, {-1.00f, 0.60f, 0.52f, -0.24f, -0.14f, 0.40f},
    {-0.20f, 0.60f, 0.50f, -0.26f, -0.14f, 0.40f}, {0.50f, 0.55f, 0.42f, -0.22f, -0.10f, 0.42f},
    {1.00f, 0.42f, 0.28f, -0.12f, -0.02f, 0.46f},  {1.32f, 0.24f, 0.12f, 0.04f, 0.12f, 0.48f},
    {1.48f, 0.06f, 0.03f, 0.22f, 0.28f, 0.46f},
};

// [0..1] where the white trim stripe runs on the side, from the chine up to the deck edge.
constexpr float kStripeLow = 0.42f;
constexpr float kStripeHigh = 0.60f;

void addHull(MeshBuilder& b, const glm::vec4& body, const glm::vec4& bottom) {
  std::vector<std::vector<glm::vec3>> rings;
  for (const HullSection& s : kHull) {
    auto side = [&](float t, float x) {
      return glm::vec3(x * glm::mix(s.chine, s.gunwale, t), glm::mix(s.chineY, s.gunwaleY, t), s.z);
    };
    // Clockwise seen from the stern, from the keel over the left side and back.
    rings.push_back({{0.0f, s.keelY, s.z},
                     side(0.0f, -1.0f),
                     side(kStripeLow, -1.0f),
                     side(kStripeHigh, -1.0f),
                     side(1.0f, -1.0f),
                     side(1.0f, 1.0f),
                     side(kStripeHigh, 1.0f),
                     side(kStripeLow, 1.0f),
                     side(0.0f, 1.0f)});
  }
  b.loft(glm::mat4(1.0f), rings, {bottom, body, kWhite, body, body, body, kWhite, body, bottom},
         body);
  // White rub rails along the deck edges, from the stern to where the hood begins.
  for (float side : {-1.0f, 1.0f})
    for (size_t i = 0; i + 1 < 4; ++i) {
      const HullSection &a = kHull[i], &c = kHull[i + 1];
      b.tube(glm::mat4(1.0f), {side * (a.gunwale - 0.02f), a.gunwaleY, a.z},
             {side * (c.gunwale - 0.02f), c.gunwaleY, c.z}, 0.035f, 0.035f, 6, kWhite);
    }
}

// The raised cowl over the bow that carries the steering column, with a white centre stripe.
void addHood(MeshBuilder& b, const glm::vec4& body) {
  struct HoodSection {
    float z, baseHalf, topHalf, baseY, topY;
  };
  constexpr HoodSection kHood[] = {
      {0.12f, 0.50f, 0.34f, 0.38f, 0.70f}, {0.34f, 0.52f, 0.36f, 0.39f, 0.80f},
      {0.80f, 0.43f, 0.26f, 0.42f, 0.72f}, {1.20f, 0.25f, 0.12f, 0.45f, 0.58f},
      {1.42f, 0.07f, 0.03f, 0.44f, 0.50f},
  };
  constexpr float kStripeHalf = 0.07f;
  std::vector<std::vector<glm::vec3>> rings;
  for (const HoodSection& s : kHood) {
    const float stripe = kStripeHalf * s.topHalf / 0.36f;
    rings.push_back({{-s.baseHalf, s.baseY, s.z},
                     {-s.topHalf, s.topY - 0.03f, s.z},
                     {-stripe, s.topY, s.z},
                     {stripe, s.topY, s.z},
                     {s.topHalf, s.topY - 0.03f, s.z},
                     {s.baseHalf, s.baseY, s.z}});
  }
  b.loft(glm::mat4(1.0f), rings, {body, body, kWhite, body, body, body}, shade(body, 0.35f));
}

void addSeat(MeshBuilder& b, const glm::vec4& seat) {
  struct SeatSection {
    float z, half, top;
  };
  constexpr SeatSection kSeat[] = {{-1.46f, 0.22f, 0.54f},
                                   {-1.36f, 0.26f, 0.63f},
                                   {-1.00f, 0.27f, 0.65f},
                                   {-0.90f, 0.24f, 0.57f}};
  std::vector<std::vector<glm::vec3>> rings;
  for (const SeatSection& s : kSeat)
    rings.push_back({{-s.half, 0.38f, s.z},
                     {-s.half, s.top - 0.04f, s.z},
                     {-s.half * 0.6f, s.top, s.z},
                     {s.half * 0.6f, s.top, s.z},
                     {s.half, s.top - 0.04f, s.z},
                     {s.half, 0.38f, s.z}});
  b.loft(glm::mat4(1.0f), rings, {seat}, seat);
}

void addHandlebar(MeshBuilder& b, const glm::vec4& body) {
  const glm::vec3 grip = kRiderStand + kGripFromFeet;  // the right grip's centre
  const glm::vec3 barCentre(0.0f, grip.y - 0.02f, grip.z);
  const glm::vec3 columnFoot(0.0f, 0.74f, 0.30f);
  b.tube(glm::mat4(1.0f), columnFoot, barCentre, 0.05f, 0.04f, 8, kRubber);
  // A shroud in the body colour over the lower column, so it reads as part of the craft.
  b.tube(glm::mat4(1.0f), columnFoot - glm::vec3(0.0f, 0.06f, 0.0f),
         glm::mix(columnFoot, barCentre, 0.45f), 0.15f, 0.08f, 8, body);
  // The bar sweeps up a little toward the grips.
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 end(side * (grip.x + 0.09f), grip.y, grip.z);
    b.tube(glm::mat4(1.0f), barCentre, end, 0.022f, 0.022f, 6, kMetal);
    b.tube(glm::mat4(1.0f), {side * (grip.x - 0.07f), grip.y, grip.z},
           {side * (grip.x + 0.07f), grip.y, grip.z}, 0.034f, 0.034f, 8, kRubber);
  }
  b.box(place(barCentre + glm::vec3(0.0f, 0.02f, 0.0f)), {0.16f, 0.07f, 0.10f}, body);
}

void addStern(MeshBuilder& b) {
  b.box(place({0.0f, -0.05f, -1.50f}), {0.62f, 0.24f, 0.04f}, kRubber);
  b.tube(glm::mat4(1.0f), {0.0f, -0.04f, -1.45f}, {0.0f, -0.04f, -1.64f}, 0.12f, 0.095f, 10,
         kRubber);
  b.box(place({0.0f, -0.22f, -1.05f}), {0.30f, 0.06f, 0.50f}, kRubber);  // intake grate
}

}  // namespace

std::vector<glm::vec3> jetSkiWaterline() {
  std::vector<glm::vec3> out;
  // The bow: where the keel line rises through the water, between two sections.
  for (size_t i = 0; i + 1 < std::size(kHull); ++i) {
    const HullSection &a = kHull[i], &b = kHull[i + 1];
    if (a.keelY < 0.0f && b.keelY >= 0.0f) {
      out.push_back({0.0f, 0.0f, glm::mix(a.z, b.z, -a.keelY / (b.keelY - a.keelY))});
      break;
    }
  }
  // Each section's sides, where its outline (keel, chine, deck edge) crosses the water.
  for (const HullSection& s : kHull) {
    float x;
    if (s.keelY >= 0.0f) {
      continue;  // the section is all above the water
    } else if (s.chineY >= 0.0f) {
      x = s.chine * -s.keelY / (s.chineY - s.keelY);
    } else if (s.gunwaleY > 0.0f) {
      x = glm::mix(s.chine, s.gunwale, -s.chineY / (s.gunwaleY - s.chineY));
    } else {
      x = s.gunwale;
    }
    out.push_back({-x, 0.0f, s.z});
    out.push_back({x, 0.0f, s.z});
  }
  return out;
}

std::shared_ptr<engine::render::Mesh> jetSkiHull(const glm::vec4& bodyColour) {
  const glm::vec4 bottom = shade(bodyColour, 0.35f);
  const glm::vec4 seat = shade(bodyColour, 0.6f);
  MeshBuilder b;
  addHull(b, bodyColour, bottom);
  addHood(b, bodyColour);
  addSeat(b, seat);
  // The standing mat between hood and seat; its top is where the rider's feet are.
  b.box(place({0.0f, (0.38f + kRiderStand.y) * 0.5f, -0.39f}),
        {0.86f, kRiderStand.y - 0.38f, 1.02f}, kMat);
  addHandlebar(b, bodyColour);
  addStern(b);
  return b.build();
}

}  // namespace content::art
