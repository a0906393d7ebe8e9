// The guide line's look: dashes lying on the sampled waves (not lifted over the craft riding
// them), white with clear gaps, and when lit longer, wider and narrowing to a point ahead.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"
#include "engine/render/RibbonBuilder.h"
#include "game/scenery/GuideLineLook.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/WaveModel.h"

namespace Utilities {
namespace {

using WaterSystem::WaveModel;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kLength = 60.0f;

struct GuideLook : ::testing::Test {
  engine::Runtime r;
  std::vector<WaterSystem::GerstnerWave> waves =
      WaveModel::generate(WaterSystem::Data::BasicWaves(0.9f, 35.0f, 40.0f), 11);
  engine::render::LineRenderer* line = nullptr;
  GuideLineLook* look = nullptr;

  void SetUp() override {
    WaterSystem::GerstnerWavesJobs::Init(r, waves);
    engine::Runtime::BuildScope scope(r);
    auto& o = r.createObject("GuideLine");
    line = &o.addComponent<engine::render::LineRenderer>();
    // As the race builds it: a flat path lifted well over the crests.
    line->points = {{5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, kLength / 2}, {15.0f, 0.0f, kLength}};
    line->style.alignment = engine::render::LineAlignment::FlatOnWater;
    line->style.lift = 0.9f;
    line->material = std::make_shared<engine::render::Material>("Lines");
    look = &o.addComponent<GuideLineLook>();
  }
  void TearDown() override { WaterSystem::GerstnerWavesJobs::Cleanup(r); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kDt);
  }
  void setLit(bool lit) {
    static constexpr auto isOn = engine::render::propertyId("_isOn");
    line->material->setInt(isOn, lit ? 1 : 0);
  }
  // The ribbon as drawn: its vertex pairs, one per point.
  std::vector<engine::render::RibbonVertex> ribbon() const {
    std::vector<engine::render::RibbonVertex> v;
    std::vector<uint32_t> indices;
    line->buildGeometry(glm::vec3(0.0f, 10.0f, -20.0f), v, indices);
    return v;
  }
};

TEST_F(GuideLook, TheDrawnLineLiesOnTheWaves) {
  frames(30);
  const std::vector<engine::render::RibbonVertex> v = ribbon();
  ASSERT_GT(v.size(), 40u);
  // The sea answered for the previous frame's points: its surface then, at each point.
  const float t = float(r.time().time) - kDt;
  float lowest = 1e9f, highest = -1e9f;
  for (const auto& vertex : v) {
    const glm::vec3 p = vertex.position;
    const float surface = WaveModel::surfaceAt(waves, {p.x, p.z}, t, glm::vec2(0.0f)).position.y;
    lowest = std::min(lowest, p.y - surface);
    highest = std::max(highest, p.y - surface);
  }
  EXPECT_GT(lowest, 0.0f) << "never under the water";
  EXPECT_LT(highest, look->aboveWater + 0.15f) << "never lifted over a hull on the water";
}

struct Dash {
  float length;    // [Units: m] opaque run
  float tipWidth;  // its front end's width over its widest
};

// The opaque runs of the ribbon, measured along its points.
std::vector<Dash> dashesOf(const std::vector<engine::render::RibbonVertex>& v) {
  std::vector<Dash> out;
  float along = 0.0f, start = 0.0f, widest = 0.0f, last = 0.0f;
  bool inside = false;
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    const glm::vec3 centre = 0.5f * (v[i].position + v[i + 1].position);
    if (i > 0) along += glm::distance(centre, 0.5f * (v[i - 2].position + v[i - 1].position));
    const float width = glm::distance(v[i].position, v[i + 1].position);
    const bool opaque = v[i].color.w > 0.5f;
    if (opaque && !inside) start = along, widest = 0.0f;
    if (opaque) widest = std::max(widest, width), last = width;
    if (!opaque && inside) out.push_back({along - start, widest > 0.0f ? last / widest : 0.0f});
    inside = opaque;
  }
  return out;
}

TEST_F(GuideLook, WhiteDashesThatGrowIntoGreenArrowsWhenLit) {
  struct Case {
    bool lit;
    float dash;  // [Units: m]
    float maxTip;
    glm::vec3 colour;
    float width;
  } cases[] = {
      {false, look->dashLength, 1.01f, {1.0f, 1.0f, 1.0f}, 1.0f},
      {true, look->litDashLength, look->litTipWidth + 0.05f, {0.486f, 0.988f, 0.0f}, 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lit ? "lit" : "unlit");
    setLit(c.lit);
    frames(3);
    const std::vector<engine::render::RibbonVertex> v = ribbon();
    const std::vector<Dash> dashes = dashesOf(v);
    ASSERT_GE(dashes.size(), size_t(kLength / look->period) - 2) << "dashes, not one band";
    for (size_t i = 0; i + 1 < dashes.size(); ++i) {  // the last one ends with the path
      const Dash& d = dashes[i];
      EXPECT_NEAR(d.length, c.dash, 0.25f);
      EXPECT_LE(d.tipWidth, c.maxTip);
    }
    EXPECT_NEAR(line->style.width, c.width, 1e-6f);
    bool clearGap = false;
    for (const auto& vertex : v) {
      if (vertex.color.w > 0.5f) {
        EXPECT_NEAR(glm::distance(glm::vec3(vertex.color), c.colour), 0.0f, 1e-3f);
      }
      clearGap = clearGap || vertex.color.w == 0.0f;
    }
    EXPECT_TRUE(clearGap);
  }
}

}  // namespace
}  // namespace Utilities
