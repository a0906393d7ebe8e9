/*
 * Builds each prop by adding solids to a MeshBuilder and returning its flat-shaded mesh, while
 * islandPalmSpots returns only positions. Seeds feed hashPoint for the rocks, Coast for shorelines
 * and engine::Random for the remaining variation. Draws from one generator are consumed in
 * sequence, so adding or moving a draw changes what follows it. The island mesh and its palm spots
 * share no data: they agree because both rebuild the same coast and rings from the same radius and
 * seed.
 */
#include "content/art/SceneryArt.h"

#include <algorithm>
#include <cmath>

#include "content/art/MeshBuilder.h"
#include "content/art/Palette.h"
#include "engine/core/MathConstants.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"

namespace content::art {

namespace {

using engine::render::hexColor;

using palette::kRock;
using palette::kSand;
const glm::vec4 kLeaf = palette::kPalmLeaf;
const glm::vec4 kGrass = hexColor(0x62b54f);
const glm::vec4 kTrunk = hexColor(0x8b5a2b);
const glm::vec4 kCoconut = hexColor(0x5a3d1e);
using palette::kWhite;
const glm::vec4 kSkin = hexColor(0xe0a878);

using engine::math::kPi;

// A value in [0, 1] for a point and a seed: the same point always gives the same value, so
// corners shared by neighbouring triangles move together.
float hashPoint(const glm::vec3& p, uint32_t seed) {
  // Coordinates are rounded to thousandths before mixing, so corners that differ only by tiny
  // float errors normally still hash alike.
  uint32_t h = seed * 0x9e3779b9u;
  for (float v : {p.x, p.y, p.z}) {
    h ^= uint32_t(int32_t(std::lround(v * 1000.0f))) + 0x7f4a7c15u + (h << 6) + (h >> 2);
    h *= 0x85ebca6bu;
    h ^= h >> 13;
  }
  // The low 24 bits fit a float exactly, so the result can reach both 0 and 1.
  return float(h & 0xffffffu) / float(0xffffff);
}

MeshBuilder rockShape(uint32_t seed) {
  MeshBuilder b;
  b.sphere(glm::mat4(1.0f), 1.0f, 1, kRock);
  b.deform([seed](const glm::vec3& p) {
    // Each corner slides along its own ray from the centre to between 0.78 and 1.18 of the unit
    // radius.
    glm::vec3 q = p * (0.78f + 0.4f * hashPoint(p, seed));
    q *= glm::vec3(1.15f, 0.85f, 0.95f);
    // Clamping comes before the lift: everything below -0.35 lands on one plane, which then rises
    // by 0.21 to y = -0.14.
    q.y = std::max(q.y, -0.35f) + 0.35f * 0.6f;  // a flat foot just under the water
    return q;
  });
  b.recolour([seed](const glm::vec3& c, const glm::vec4& colour) {
    return shade(colour, 0.12f * hashPoint(c, seed + 7u) - 0.04f);
  });
  return b;
}

// The coastline's wobble for an angle: a few smooth waves with seeded phases.
struct Coast {
  float phase[3];
  float amount[3];
  explicit Coast(uint32_t seed) {
    engine::Random random(seed);
    for (int i = 0; i < 3; ++i) {
      phase[i] = random.range(0.0f, 2.0f * kPi);
      // Faster waves get smaller amounts. At most they add up to 0.11 + 0.055 + 0.037, so scale()
      // stays between about 0.8 and 1.2 and never turns the coast inside out.
      amount[i] = random.range(0.04f, 0.11f) / float(i + 1);
    }
  }
  float scale(float angle) const {
    float s = 1.0f;
    // The waves run a whole 2, 3 and 4 times round the circle, so the coastline meets itself at a
    // full turn.
    for (int i = 0; i < 3; ++i) s += amount[i] * std::sin(float(i + 2) * angle + phase[i]);
    return s;
  }
};

constexpr int kIslandSegments = 24;

float hillHeight(float radius) {
  // A radius of 4 gives the 1.2 m minimum, 30 gives 4.2 m, and from 50 upward the hill stays at 7
  // m.
  return std::clamp(radius * 0.14f, 1.2f, 7.0f);
}

// Profile of the island from under the water up to the hilltop, in fractions of the radius.
struct IslandRing {
  float radius;  // of the island radius
  float y;       // [Units: m]
};

std::vector<IslandRing> islandRings(float radius) {
  const float h = hillHeight(radius);
  // The shore heights are fixed and the hill's follow h. Even at the lowest h of 1.2 the fifth
  // ring is at 0.66 m, above the fourth's 0.5 m, so the profile keeps rising. The last ring has
  // radius 0 and collapses to the hilltop.
  return {{1.12f, -1.5f},    {1.0f, 0.0f},       {0.84f, 0.3f}, {0.72f, 0.5f},
          {0.5f, 0.55f * h}, {0.22f, 0.92f * h}, {0.0f, h}};
}

glm::vec3 islandPoint(const Coast& coast, float radius, const IslandRing& ring, int segment) {
  const float a = 2.0f * kPi * float(segment) / kIslandSegments;
  const float r = ring.radius * radius * coast.scale(a);
  return {r * std::cos(a), ring.y, r * std::sin(a)};
}

}  // namespace

std::shared_ptr<engine::render::Mesh> rock(uint32_t seed) {
  // A boulder with a smaller one leaning on it: a cluster reads better than a lone blob.
  MeshBuilder b = rockShape(seed);
  b.append(rockShape(seed + 101u),
           place({0.95f, -0.1f, -0.35f}, {0.0f, 40.0f, 0.0f}, glm::vec3(0.45f)));
  return b.build();
}

std::shared_ptr<engine::render::Mesh> island(float radius, uint32_t seed) {
  // islandPalmSpots applies the same minimum; if the two differed, palms on small islands would
  // leave the surface.
  radius = std::max(radius, 4.0f);
  const Coast coast(seed);
  const std::vector<IslandRing> rings = islandRings(radius);
  // One colour for each of the six bands between the seven rings, so a ring added to islandRings
  // needs a colour here.
  const glm::vec4 bandColour[] = {shade(kSand, 0.18f), kSand, kSand, kGrass, shade(kGrass, 0.08f),
                                  shade(kGrass, 0.15f)};
  MeshBuilder b;
  // Concentric rings from the skirt inward: the same winding as a lathe from bottom to top.
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int i = 0; i < kIslandSegments; ++i) {
      const glm::vec3 a = islandPoint(coast, radius, rings[r], i);
      const glm::vec3 bb = islandPoint(coast, radius, rings[r + 1], i);
      const glm::vec3 c = islandPoint(coast, radius, rings[r + 1], i + 1);
      const glm::vec3 d = islandPoint(coast, radius, rings[r], i + 1);
      b.quad(a, bb, c, d, bandColour[r]);
    }
  for (int i = 0; i < kIslandSegments; ++i)  // the underside, closing the solid
    b.triangle({0.0f, rings[0].y, 0.0f}, islandPoint(coast, radius, rings[0], i),
               islandPoint(coast, radius, rings[0], i + 1), shade(kSand, 0.3f));
  // Mixing the seed with a constant gives the rocks a different stream from the one that shaped
  // the coast.
  engine::Random random(seed ^ 0x5bd1e995u);
  const int rocks = 2 + int(random.range(0, 3));
  for (int k = 0; k < rocks; ++k) {
    const int segment = random.range(0, kIslandSegments);
    // About a third of the way from the waterline to the next ring, at roughly y = 0.1 m.
    const glm::vec3 at = glm::mix(islandPoint(coast, radius, rings[1], segment),
                                  islandPoint(coast, radius, rings[2], segment), 0.35f);
    const float size = radius * random.range(0.05f, 0.09f);
    // Each rock has its own shape seed and is sunk by a fifth of its size, so its foot does not
    // hover over the sloping sand.
    b.append(rockShape(seed * 31u + uint32_t(k)),
             place(at - glm::vec3(0.0f, 0.2f * size, 0.0f),
                   {0.0f, random.range(0.0f, 360.0f), 0.0f}, glm::vec3(size)));
  }
  return b.build();
}

std::vector<glm::vec3> islandPalmSpots(float radius, uint32_t seed) {
  radius = std::max(radius, 4.0f);
  const Coast coast(seed);
  const std::vector<IslandRing> rings = islandRings(radius);
  engine::Random random(seed ^ 0x27d4eb2du);
  // A radius of 30 gives 2 + 2 = 4 palms; the count stops at 7 from a radius of 60.
  const int count = std::clamp(2 + int(radius / 12.0f), 2, 7);
  std::vector<glm::vec3> spots;
  // Spread around the island: one segment per slice of the circle, on the green rings.
  for (int k = 0; k < count; ++k) {
    const int slice = kIslandSegments / count;
    // With 4 palms a slice is 6 segments, so the slices start at 0, 6, 12 and 18. The draw moves
    // each palm within its slice, and the spot is a corner of the island mesh itself.
    const int segment = k * slice + random.range(0, std::max(1, slice));
    const IslandRing& ring = rings[size_t(random.range(3, 5))];
    spots.push_back(islandPoint(coast, radius, ring, segment));
  }
  return spots;
}

std::shared_ptr<engine::render::Mesh> palmTree(uint32_t seed) {
  engine::Random random(seed);
  constexpr int kTrunkPieces = 7;
  constexpr float kHeight = 6.2f;
  const float bend = random.range(0.8f, 1.6f);
  // The sideways shift grows with t squared, so the trunk leaves the ground upright and leans
  // further toward +x as it climbs.
  auto trunkAt = [&](float t) { return glm::vec3(bend * t * t, kHeight * t, 0.0f); };
  MeshBuilder b;
  for (int i = 0; i < kTrunkPieces; ++i) {
    const float t0 = float(i) / kTrunkPieces, t1 = float(i + 1) / kTrunkPieces;
    // Each piece runs 0.05 m past its joint to hide the gap, and ends 0.03 m narrower than the
    // next one starts, which leaves a ledge like a palm's rings.
    b.tube(glm::mat4(1.0f), trunkAt(t0), trunkAt(t1) + glm::vec3(0.0f, 0.05f, 0.0f),
           0.24f - 0.1f * t0, 0.21f - 0.1f * t1, 6, (i % 2 == 0) ? kTrunk : shade(kTrunk, -0.18f));
  }
  const glm::vec3 top = trunkAt(1.0f);
  for (int i = 0; i < 3; ++i) {
    const float a = 2.0f * kPi * float(i) / 3.0f;
    b.sphere(place(top + glm::vec3(0.18f * std::cos(a), -0.18f, 0.18f * std::sin(a))), 0.14f, 0,
             kCoconut);
  }
  // Fronds: arched strips folded along their spine, both sides drawn.
  const int fronds = 7;
  // Half-widths at the five spine points; the final zero closes the frond to a tip.
  const float widths[] = {0.08f, 0.42f, 0.45f, 0.32f, 0.0f};
  for (int f = 0; f < fronds; ++f) {
    // The jitter is at most a fifth of a slot either way, so neighbouring fronds stay at least 0.6
    // of a slot apart.
    const float a = 2.0f * kPi * (float(f) + random.range(-0.2f, 0.2f)) / float(fronds);
    const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
    const glm::vec3 side(-dir.z, 0.0f, dir.x);
    const float length = random.range(2.6f, 3.2f);
    const float rise = random.range(0.3f, 0.7f);
    glm::vec3 spine[5], edgeL[5], edgeR[5];
    for (int k = 0; k < 5; ++k) {
      const float t = float(k) / 4.0f;
      // The sine lifts the middle and vanishes at both ends, while the squared term pulls the tip
      // 1.6 m below the crown.
      spine[k] =
          top + dir * (length * t) + glm::vec3(0.0f, rise * std::sin(kPi * t) - 1.6f * t * t, 0.0f);
      // Edges hang below the spine in proportion to the width, giving the frond its inverted V
      // section.
      const glm::vec3 drop(0.0f, -0.18f * widths[k], 0.0f);
      edgeL[k] = spine[k] - side * widths[k] + drop;
      edgeR[k] = spine[k] + side * widths[k] + drop;
    }
    const glm::vec4 under = shade(kLeaf, 0.3f);
    for (int k = 0; k < 4; ++k) {
      // The two halves list their corners in opposite directions around the spine, so both turn
      // their front colour upward.
      b.doubleQuad(spine[k], spine[k + 1], edgeL[k + 1], edgeL[k], kLeaf, under);
      b.doubleQuad(spine[k], edgeR[k], edgeR[k + 1], spine[k + 1], shade(kLeaf, 0.1f), under);
    }
  }
  return b.build();
}

std::shared_ptr<engine::render::Mesh> windsurfer(const glm::vec4& sailColour) {
  MeshBuilder b;
  // The board: a flat lozenge, pointed at the nose (+z).
  std::vector<std::vector<glm::vec3>> rings;
  // Stations run from stern to nose, the order loft needs, and pair by index with the half-widths
  // below.
  const float zs[] = {-1.25f, -1.0f, 0.2f, 0.9f, 1.3f};
  const float hw[] = {0.22f, 0.32f, 0.34f, 0.22f, 0.03f};
  for (int i = 0; i < 5; ++i)
    rings.push_back({{-hw[i] * 0.8f, -0.02f, zs[i]},
                     {-hw[i], 0.06f, zs[i]},
                     {hw[i], 0.06f, zs[i]},
                     {hw[i] * 0.8f, -0.02f, zs[i]}});
  // The bands follow the corner order: left side, deck, right side, then the shaded underside.
  b.loft(glm::mat4(1.0f), rings, {kWhite, sailColour, kWhite, shade(kWhite, 0.2f)}, kWhite);
  // Mast, boom and a sail in the board's plane, leaning a little back.
  const glm::vec3 tack(0.0f, 0.2f, 0.25f), head(0.0f, 4.4f, -0.15f), clew(0.0f, 1.6f, -2.0f);
  b.tube(glm::mat4(1.0f), tack - glm::vec3(0, 0.1f, 0), head, 0.04f, 0.03f, 6, shade(kWhite, 0.5f));
  // The boom leaves the mast 30 % of the way up. The sailor's hands below repeat this expression,
  // so moving the boom means changing them too.
  b.tube(glm::mat4(1.0f), glm::mix(tack, head, 0.3f) + glm::vec3(0, 0.0f, 0.0f), clew, 0.03f, 0.03f,
         6, shade(kWhite, 0.6f));
  constexpr int kPanels = 5;
  for (int p = 0; p < kPanels; ++p) {
    const float s0 = float(p) / kPanels, s1 = float(p + 1) / kPanels;
    const glm::vec4 colour = (p % 2 == 0) ? sailColour : kWhite;
    // Both edges of the sail run to the head, so the panels narrow upward and the last one ends in
    // a point.
    b.doubleQuad(glm::mix(tack, head, s0), glm::mix(tack, head, s1), glm::mix(clew, head, s1),
                 glm::mix(clew, head, s0), colour, shade(colour, 0.1f));
  }
  // A sailor hanging on the boom from the windward side (+x).
  const glm::vec4 suit = hexColor(0x1d3557);
  const glm::vec3 feet(0.2f, 0.06f, -0.5f), hips(0.45f, 0.95f, -0.55f), neck(0.55f, 1.55f, -0.6f);
  b.capsule(glm::mat4(1.0f), feet + glm::vec3(0, 0, 0.12f), hips, 0.07f, 0.09f, 6, suit);
  b.capsule(glm::mat4(1.0f), feet - glm::vec3(0, 0, 0.12f), hips, 0.07f, 0.09f, 6, suit);
  b.capsule(glm::mat4(1.0f), hips, neck, 0.14f, 0.16f, 6, sailColour);
  b.sphere(place(neck + glm::vec3(0.02f, 0.16f, 0.0f)), 0.11f, 1, kSkin);
  // The hands grip the boom at a quarter and at half of its length from the mast.
  b.capsule(glm::mat4(1.0f), neck, glm::mix(glm::mix(tack, head, 0.3f), clew, 0.25f), 0.05f, 0.04f,
            6, kSkin);
  b.capsule(glm::mat4(1.0f), neck, glm::mix(glm::mix(tack, head, 0.3f), clew, 0.5f), 0.05f, 0.04f,
            6, kSkin);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> cloudPuff(uint32_t seed) {
  engine::Random random(seed);
  MeshBuilder b;
  const int puffs = 4 + random.range(0, 3);
  for (int i = 0; i < puffs; ++i) {
    const float t = puffs > 1 ? float(i) / float(puffs - 1) : 0.5f;
    // Puffs shrink from full size in the middle of the row to 65 % at its ends.
    const float r = random.range(2.0f, 3.2f) * (1.0f - 0.35f * std::abs(t - 0.5f) * 2.0f);
    const glm::vec3 at((t - 0.5f) * 8.0f, random.range(-0.3f, 0.8f), random.range(-1.2f, 1.2f));
    b.sphere(place(at, {0.0f, random.range(0.0f, 360.0f), 0.0f}), r, 1, kWhite);
  }
  b.deform([](const glm::vec3& p) { return glm::vec3(p.x, std::max(p.y, -1.2f), p.z); });
  // The flat underside in a soft blue-grey, the tops white.
  b.recolour([](const glm::vec3& c, const glm::vec4&) {
    // Flattened triangles have their centre at -1.2, so a threshold slightly above that picks out
    // the underside.
    return c.y < -1.1f ? hexColor(0xdde8f3) : kWhite;
  });
  return b.build();
}

}  // namespace content::art
