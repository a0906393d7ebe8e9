// No hull is ever hidden by the drawn water, nor hovers over it. Each race level runs
// in-process at each quality level, through its intro and count-down and well into the race
// (the good pilot driving); after every frame each craft's bob is put on as a camera would put
// it, and every point of its hull's waterline (bow, stern, both sides) is held against the sea
// as the picture draws it at that moment: the sea's grid, placed for the main camera, its
// vertices moved by the waves the sea's shader sums at that quality (faded around the main
// camera, at the frame's time), flat triangles between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/art/JetSkiArt.h"
#include "content/scenes/RaceLevel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/scenery/ModelBob.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/MainCameraAlign.h"
#include "game/water/SeaGrid.h"
#include "game/water/Water.h"
#include "game/water/WaveModel.h"

namespace {

using WaterSystem::GerstnerWave;
using WaterSystem::WaveModel;

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;
constexpr float kFrame = 1.0f / 60.0f;
// [Units: m] How far the drawn sea's flat triangles may stand off the waves they are cut
// from, near the craft: a hull's waterline sits its draught under the water, give or take
// this. Deeper would cover the trim stripe (9 cm over the waterline); shallower and the hull
// would hover over the water.
constexpr float kGridSlack = 0.03f;

// The sea as the picture draws it: the grid's vertices where the sea's vertex shader moves
// them, flat triangles between. Triangles are found through buckets of the grid's own
// (unmoved) plane; the waves move a vertex sideways by at most `reach`.
class DrawnSea {
 public:
  static constexpr float kBucket = 1.0f;   // [Units: m]
  static constexpr float kRadius = 200.0f;  // [Units: m] the grid indexed around its centre

  explicit DrawnSea(const WaterSystem::SeaGridSettings& settings)
      : grid_(WaterSystem::SeaGrid::build(settings)), buckets_(size_t(kSide * kSide)) {
    const auto& p = grid_.positions;
    for (size_t t = 0; t + 2 < grid_.indices.size(); t += 3) {
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (size_t k = 0; k < 3; ++k) {
        const glm::vec3& v = p[grid_.indices[t + k]];
        lo = glm::min(lo, glm::vec2(v.x, v.z));
        hi = glm::max(hi, glm::vec2(v.x, v.z));
      }
      if (lo.x > kRadius || lo.y > kRadius || hi.x < -kRadius || hi.y < -kRadius) continue;
      forBuckets(lo, hi, [&](size_t b) { buckets_[b].push_back(uint32_t(t)); });
    }
  }

  // The drawn water's height over world (x, z) with the grid placed at `origin`; NaN where
  // the index does not reach.
  float height(glm::vec2 xz, glm::vec3 origin, std::span<const GerstnerWave> waves, float t,
               glm::vec2 view) const {
    float reach = 0.05f;
    for (const GerstnerWave& w : waves) reach += w.steepness * w.amplitude;
    const glm::vec2 local = xz - glm::vec2(origin.x, origin.z);
    float found = NAN;
    forBuckets(local - reach, local + reach, [&](size_t b) {
      for (uint32_t tri : buckets_[b]) {
        if (!std::isnan(found)) return;
        glm::vec3 v[3];
        for (size_t k = 0; k < 3; ++k) {
          const glm::vec3 rest = grid_.positions[grid_.indices[tri + k]] + origin;
          v[k] = WaveModel::displace(waves, {rest.x, rest.z}, t, view).position +
                 glm::vec3(0.0f, origin.y, 0.0f);
        }
        // Barycentric weights of xz in the moved triangle, seen from above.
        const glm::vec2 a(v[0].x, v[0].z), b(v[1].x, v[1].z), c(v[2].x, v[2].z);
        const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(det) < 1e-9f) continue;
        const float wb = ((xz.x - a.x) * (c.y - a.y) - (c.x - a.x) * (xz.y - a.y)) / det;
        const float wc = ((b.x - a.x) * (xz.y - a.y) - (xz.x - a.x) * (b.y - a.y)) / det;
        const float wa = 1.0f - wb - wc;
        constexpr float e = -1e-5f;
        if (wa >= e && wb >= e && wc >= e) found = wa * v[0].y + wb * v[1].y + wc * v[2].y;
      }
    });
    return found;
  }

 private:
  static constexpr int kSide = int(2.0f * kRadius / kBucket) + 2;

  // f(index) for each bucket over the rectangle lo..hi of the grid's plane.
  template <class F>
  static void forBuckets(glm::vec2 lo, glm::vec2 hi, F&& f) {
    const auto cell = [](float v) {
      return std::clamp(int(std::floor((v + kRadius) / kBucket)), 0, kSide - 1);
    };
    for (int j = cell(lo.y); j <= cell(hi.y); ++j)
      for (int i = cell(lo.x); i <= cell(hi.x); ++i)
        f(size_t(j * kSide + i));
  }

  WaterSystem::SeaGrid::Geometry grid_;
  std::vector<std::vector<uint32_t>> buckets_;
};

struct Case {
  int scene;
  int quality;  // 0 Low, 1 Medium, 2 High
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << "scene " << c.scene << " quality " << c.quality;
}

// The deepest a visible waterline point went under the drawn water.
struct Worst {
  float sink = -INFINITY;  // [Units: m]
  std::string where;
  // [Units: m] The least a whole visible hull on the water had its deepest point under it.
  float shallowest = INFINITY;
  std::string hovering;
};

struct HullAboveWater : ::testing::TestWithParam<Case> {
  engine::Runtime r;
  WaterSystem::Water* sea = nullptr;
  std::vector<Skerry::ModelBob*> bobs;
  std::vector<glm::vec3> waterline = content::art::jetSkiWaterline();

  void SetUp() override {
    ASSERT_TRUE(kAssets);
    engine::seedGlobalRandom(1);
    content::setAutopilot(content::PilotSkill::Good);
    content::registerBuildList(r.scenes());
    r.addSystem<engine::render::Renderer>();  // no GPU: the test puts the bobs on itself
    r.start(GetParam().scene);
    content::setAutopilot(std::nullopt);
    sea = r.findComponent<WaterSystem::Water>();
    ASSERT_NE(sea, nullptr);
    sea->followQualityLevel = false;
    sea->applyQuality(WaterSystem::WaterQuality::forLevel(GetParam().quality));
    r.findComponents(bobs);
    ASSERT_EQ(bobs.size(), 5u);
  }

  // Every bob on as for the main camera's frame, each visible waterline point measured
  // against the drawn sea, every bob off again.
  void measure(const DrawnSea& drawn, Worst& worst, const char* phase) {
    engine::Camera* camera = engine::Camera::main(r);
    ASSERT_NE(camera, nullptr);
    const auto* align = sea->getComponent<WaterSystem::MainCameraAlign>();
    const glm::vec3 ahead = camera->transform().transformPoint({0.0f, 0.0f, align->forwards});
    const glm::vec3 origin(align->QuantizeValue(ahead.x), align->yOffset,
                           align->QuantizeValue(ahead.z));
    const std::span<const GerstnerWave> waves(sea->waves().data(), size_t(sea->shaderWaveCount()));
    const float t = float(r.time().time);
    const glm::vec2 view = WaterSystem::GerstnerWavesJobs::ViewOrigin(r);
    for (Skerry::ModelBob* bob : bobs) {
      const bool onWater = bob->transform().localPosition().y < 0.01f;  // not in a jump
      bob->Apply();
      const engine::Transform& model = bob->transform();
      float deepest = -INFINITY;
      bool whole = true;
      for (size_t i = 0; i < waterline.size(); ++i) {
        const glm::vec3 p = model.transformPoint(waterline[i]);
        const auto screen = camera->worldToScreen(p);
        if (!screen || screen->x < 0.0f || screen->x > float(camera->pixelWidth) ||
            screen->y < 0.0f || screen->y > float(camera->pixelHeight)) {
          whole = false;
          continue;
        }
        const float water = drawn.height({p.x, p.z}, origin, waves, t, view);
        ASSERT_FALSE(std::isnan(water)) << "a visible hull beyond the indexed sea";
        deepest = std::max(deepest, water - p.y);
        if (water - p.y > worst.sink) {
          worst.sink = water - p.y;
          std::ostringstream where;
          where << phase << " t=" << t << " " << bob->object().parent()->name() << " point " << i
                << " (" << waterline[i].x << ", " << waterline[i].z << ") "
                << glm::distance(p, camera->transform().position()) << " m from the camera";
          worst.where = where.str();
        }
      }
      if (onWater && whole && deepest < worst.shallowest) {
        worst.shallowest = deepest;
        std::ostringstream where;
        where << phase << " t=" << t << " " << bob->object().parent()->name();
        worst.hovering = where.str();
      }
      bob->Restore();
    }
  }
};

TEST_P(HullAboveWater, EveryHullSitsInTheDrawnSeaNeverUnderItFromTheIntroIntoTheRace) {
  const DrawnSea drawn(sea->quality().grid);
  auto* player = r.findComponent<Player::PlayerMovementAlt>();
  ASSERT_NE(player, nullptr);
  Worst countDown, race;
  while (!player->canMove()) {
    r.runFrame(kFrame);
    measure(drawn, countDown, "count-down");
    ASSERT_LT(r.time().time, 30.0) << "never got to GO";
  }
  for (int frame = 0; frame < 20 * 60; ++frame) {
    r.runFrame(kFrame);
    measure(drawn, race, "race");
  }
  const float draft = bobs.front()->draft;
  for (const Worst* w : {&countDown, &race}) {
    EXPECT_LT(w->sink, draft + kGridSlack) << w->where;
    EXPECT_GT(w->shallowest, draft - kGridSlack) << "hovering: " << w->hovering;
  }
  std::cout << GetParam() << ": deepest " << countDown.sink << " m (" << countDown.where
            << "), " << race.sink << " m (" << race.where << ") shallowest " << countDown.shallowest
            << " (" << countDown.hovering << ") " << race.shallowest << " (" << race.hovering
            << ")\n";
}

INSTANTIATE_TEST_SUITE_P(RaceLevels, HullAboveWater,
                         ::testing::Values(Case{2, 0}, Case{2, 1}, Case{2, 2}, Case{3, 0},
                                           Case{3, 1}, Case{3, 2}, Case{4, 0}, Case{4, 1},
                                           Case{4, 2}));

}  // namespace
