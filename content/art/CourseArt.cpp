/*
 * Builds the race course's props as meshes out of simple solids and hand-placed faces. Each
 * function fills its own local MeshBuilder and returns what build() makes of it, so calls share
 * nothing but the constant colours and sizes. Lathe profiles list radius, height and colour from
 * the bottom up, with y = 0 at the water for the floating props. The gate and the turn signs stand
 * on the same floating post, which adds to the caller's builder instead of making a mesh.
 */
#include "content/art/CourseArt.h"

#include <cmath>
#include <vector>

#include "content/art/MeshBuilder.h"
#include "content/art/Palette.h"
#include "engine/core/MathConstants.h"
#include "engine/render/Mesh.h"

namespace content::art {

namespace {

using engine::render::hexColor;

using palette::kAccent;
using palette::kNavy;
using palette::kObstacle;
using palette::kWhite;
const glm::vec4 kRampStripe = hexColor(0xe09a1f);
const glm::vec4 kSilver = hexColor(0xc9d1d9);
const glm::vec4 kCanister = hexColor(0x1b2a4a);

using engine::math::kPi;

// A float with a pole on it: the base of the gate posts and sign posts.
void floatingPost(MeshBuilder& b, const glm::vec3& at, float height, const glm::vec4& pole) {
  b.lathe(place(at),
          {{0.0f, -0.45f, kObstacle},
           {0.55f, -0.35f, kObstacle},
           {0.62f, 0.05f, kWhite},
           {0.58f, 0.25f, kObstacle},
           {0.25f, 0.45f, kObstacle},
           {0.0f, 0.5f, kObstacle}},
          10);
  // The pole starts at 0.3, inside the float whose top is at 0.5, so no gap shows at the joint.
  // Its length is cut by the same 0.3 to end exactly `height` above the water, where the ball
  // sits; height must therefore be more than 0.3.
  b.cylinder(place(at + glm::vec3(0.0f, 0.3f, 0.0f)), 0.13f, height - 0.3f, 8, pole);
  b.sphere(place(at + glm::vec3(0.0f, height, 0.0f)), 0.2f, 0, kAccent);
}

}  // namespace

std::shared_ptr<engine::render::Mesh> buoy() {
  MeshBuilder b;
  b.lathe(glm::mat4(1.0f),
          {{0.0f, -0.45f, kObstacle},
           {0.32f, -0.38f, kObstacle},
           {0.46f, -0.10f, kObstacle},
           {0.46f, 0.26f, kWhite},
           {0.45f, 0.46f, kObstacle},
           {0.30f, 0.78f, kObstacle},
           {0.11f, 1.02f, shade(kObstacle, 0.3f)},
           {0.11f, 1.14f, shade(kObstacle, 0.3f)},
           {0.0f, 1.16f, kObstacle}},
          12);
  // The ball's underside is at 1.13, just below the body's tip at 1.16, so the two stay joined.
  b.sphere(place({0.0f, 1.22f, 0.0f}), 0.09f, 0, kWhite);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> edgeBuoy(const glm::vec4& colour) {
  MeshBuilder b;
  b.lathe(glm::mat4(1.0f),
          {{0.0f, -0.18f, kWhite},
           {0.2f, -0.12f, kWhite},
           {0.26f, 0.04f, colour},
           {0.23f, 0.18f, colour},
           {0.13f, 0.30f, colour},
           {0.0f, 0.34f, colour}},
          10);
  b.sphere(place({0.0f, 0.38f, 0.0f}), 0.05f, 0, kWhite);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> edgeFloat(const glm::vec4& colour) {
  MeshBuilder b;
  b.lathe(glm::mat4(1.0f),
          {{0.0f, -0.15f, colour},
           {0.24f, -0.08f, colour},
           {0.3f, 0.08f, colour},
           {0.3f, 0.24f, colour},
           {0.26f, 0.38f, colour},
           {0.15f, 0.47f, colour},
           {0.0f, 0.5f, colour}},
          10);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> barrel() {
  const glm::vec4 hoop = shade(kObstacle, 0.35f);
  MeshBuilder b;
  // The profile mirrors about y = 0.25. Colours sit at the lower edge of their bands, which is why
  // the hoop entries look uneven: the bands are -0.20 to -0.13 and 0.63 to 0.70, with white from
  // 0.14 to 0.36 in the middle.
  b.lathe(glm::mat4(1.0f),
          {{0.36f, -0.35f, kObstacle},
           {0.395f, -0.20f, hoop},
           {0.405f, -0.13f, kObstacle},
           {0.425f, 0.14f, kWhite},
           {0.425f, 0.36f, kObstacle},
           {0.405f, 0.63f, hoop},
           {0.395f, 0.70f, kObstacle},
           {0.36f, 0.85f, kObstacle}},
          12);
  b.cylinder(place({0.2f, 0.85f, 0.0f}), 0.06f, 0.04f, 6, hoop);  // the bung
  return b.build();
}

std::shared_ptr<engine::render::Mesh> rampMesh() {
  const float half = kRampWidth * 0.5f, zs = -kRampLength * 0.5f, ze = kRampLength * 0.5f;
  const float lip = 0.05f, base = -0.4f;
  const glm::vec4 side = hexColor(0xf4a23c);  // warm orange: a darker yellow reads olive in shade
  // Straight line from the lip to the top edge: 0.05 at z = -4, 1.275 at z = 0 and 2.5 at z = 4.
  auto heightAt = [&](float z) { return lip + (z - zs) / kRampLength * (kRampHeight - lip); };
  MeshBuilder b;
  // Stripes across the slope: wide yellow bands with narrower dark ones.
  constexpr int kBands = 7;
  std::vector<float> cuts;
  for (int i = 0; i < kBands; ++i) {
    const float z0 = zs + kRampLength * float(i) / kBands;
    cuts.push_back(z0);
    // Each band after the first opens with a dark stripe 35% of its length, about 0.4 m of 1.14 m.
    // The first band gets no such cut, which makes the odd strips the dark ones: strip 0 is the
    // full yellow band, strip 1 dark, strip 2 the yellow rest. Adding a cut there would swap the
    // colours.
    if (i > 0) cuts.push_back(z0 + kRampLength / kBands * 0.35f);
  }
  cuts.push_back(ze);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const float z0 = cuts[i], z1 = cuts[i + 1];
    const float h0 = heightAt(z0), h1 = heightAt(z1);
    const glm::vec4 top = (i % 2 == 1) ? kRampStripe : kAccent;
    // Corner order sets which way a face looks: in every quad of the ramp, (second - first) x
    // (third - first) points out of the solid. Keep that order when adding or moving faces.
    b.quad({-half, h0, z0}, {-half, h1, z1}, {half, h1, z1}, {half, h0, z0}, top);
    // The side walls are cut at the same z as the slope, so their top corners meet the slope's
    // corners exactly.
    b.quad({-half, base, z0}, {-half, base, z1}, {-half, h1, z1}, {-half, h0, z0}, side);
    b.quad({half, base, z0}, {half, h0, z0}, {half, h1, z1}, {half, base, z1}, side);
  }
  b.quad({-half, base, ze}, {half, base, ze}, {half, kRampHeight, ze}, {-half, kRampHeight, ze},
         side);
  b.quad({-half, base, zs}, {-half, lip, zs}, {half, lip, zs}, {half, base, zs}, side);
  b.quad({-half, base, zs}, {half, base, zs}, {half, base, ze}, {-half, base, ze}, side);
  // White rails along both edges of the slope: they draw the ramp's outline from afar.
  for (float x : {-half, half})
    b.tube(glm::mat4(1.0f), {x, lip + 0.06f, zs}, {x, kRampHeight + 0.06f, ze}, 0.12f, 0.12f, 6,
           kWhite);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> nitroCanister() {
  // The two thin rings added below have unequal y values because a cylinder rises from its base:
  // they span -0.36 to -0.33 and 0.33 to 0.36, level with each other about the centre.
  MeshBuilder b;
  b.lathe(glm::mat4(1.0f),
          {{0.0f, -0.6f, kSilver},
           {0.2f, -0.58f, kSilver},
           {0.29f, -0.5f, kCanister},
           {0.30f, -0.40f, kCanister},
           {0.325f, -0.13f, kNitroGlow},
           {0.325f, 0.13f, kCanister},
           {0.30f, 0.40f, kSilver},
           {0.29f, 0.5f, kSilver},
           {0.2f, 0.58f, kSilver},
           {0.0f, 0.6f, kSilver}},
          12);
  // Thin glowing rings near the caps repeat the band so the pickup reads at any angle.
  for (float y : {-0.36f, 0.33f}) b.cylinder(place({0.0f, y, 0.0f}), 0.305f, 0.03f, 12, kNitroGlow);
  b.cylinder(place({0.0f, 0.58f, 0.0f}), 0.08f, 0.12f, 8, kSilver);  // valve
  return b.build();
}

std::shared_ptr<engine::render::Mesh> startGate(float width) {
  constexpr float kPostHeight = 6.2f, kBannerBottom = 4.7f, kBannerTop = 6.0f, kThick = 0.08f;
  constexpr int kRows = 2;
  const float half = width * 0.5f;
  MeshBuilder b;
  for (float x : {-half, half}) floatingPost(b, {x, 0.0f, 0.0f}, kPostHeight, kWhite);
  // The banner stops 0.15 short of each post's axis, just clear of the pole's 0.13 radius.
  const float left = -half + 0.15f, right = half - 0.15f;
  // The column count is rounded so whole squares fill the banner. At the default width, 19.7 /
  // 0.65 gives 30 columns about 0.657 wide, against rows 0.65 high. The minimum of 2 keeps both
  // colours in a row on a narrow gate.
  const int columns = std::max(2, int(std::round((right - left) / 0.65f)));
  const float cw = (right - left) / float(columns);
  const float ch = (kBannerTop - kBannerBottom) / kRows;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float x0 = left + cw * float(c), x1 = x0 + cw;
      const float y0 = kBannerBottom + ch * float(r), y1 = y0 + ch;
      const glm::vec4 colour = ((r + c) % 2 == 0) ? kWhite : kNavy;
      // Front toward the racers (-z), back toward +z; the back's squares flip so both
      // sides show the same chequer.
      b.quad({x0, y0, -kThick}, {x0, y1, -kThick}, {x1, y1, -kThick}, {x1, y0, -kThick}, colour);
      b.quad({x0, y0, kThick}, {x1, y0, kThick}, {x1, y1, kThick}, {x0, y1, kThick}, colour);
    }
  // Yellow hems along the top and bottom close the banner's edges.
  for (float y : {kBannerBottom, kBannerTop})
    b.box(place({0.0f, y, 0.0f}), {right - left, 0.12f, kThick * 2.0f + 0.04f}, kAccent);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> turnSignPost(bool pointsLeft) {
  constexpr float kBoardY = 3.2f;
  MeshBuilder b;
  // The post ends at 2.9, inside the board, which spans 2.55 to 3.85, so the ball on top is mostly
  // hidden by it.
  floatingPost(b, {0.0f, 0.0f, 0.0f}, kBoardY - 0.3f, kWhite);
  b.box(place({0.0f, kBoardY, 0.0f}), {2.2f, 1.3f, 0.12f}, kAccent);
  // The outline is drawn pointing to +x, its tip at 0.8; a left arrow mirrors it to put the tip at
  // -0.8.
  const float s = pointsLeft ? -1.0f : 1.0f;
  std::vector<glm::vec2> arrow = {{-0.75f, -0.17f}, {0.1f, -0.17f}, {0.1f, -0.45f}, {0.8f, 0.0f},
                                  {0.1f, 0.45f},    {0.1f, 0.17f},  {-0.75f, 0.17f}};
  for (glm::vec2& p : arrow) p.x *= s;
  // The arrow is 0.16 deep against the board's 0.12, so their faces never coincide and flicker.
  b.extrude(place({0.0f, kBoardY, 0.0f}), arrow, 0.16f, kNavy, kNavy);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> splashRing() {
  constexpr int kSpikes = 12;
  MeshBuilder b;
  for (int i = 0; i < kSpikes; ++i) {
    const float a = 2.0f * kPi * float(i) / kSpikes;
    const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
    // A horizontal unit vector at right angles to `out`, running along the ring.
    const glm::vec3 along(-out.z, 0.0f, out.x);
    const float tall = (i % 2 == 0) ? 1.0f : 0.7f;
    const glm::vec3 base = out * 0.85f;
    // Each spike leans outward, from radius 0.85 at the foot to 1.35 at the tip. The feet are 0.5
    // wide but only about 0.44 apart, so neighbours overlap and the crown has no gaps at the
    // water.
    b.doubleTriangle(base - along * 0.25f, out * 1.35f + glm::vec3(0.0f, tall, 0.0f),
                     base + along * 0.25f, kWhite, shade(kWhite, 0.08f));
    // Droplets flung off the taller tips.
    if (i % 2 == 0)
      b.sphere(place(out * 1.55f + glm::vec3(0.0f, tall + 0.25f, 0.0f)), 0.09f, 0, kWhite);
  }
  return b.build();
}

}  // namespace content::art
