// The sea's waves: generated the same way every time from the level's wave settings and
// seed, never steep enough to fold, and the surface point found for (x, z) really lies there.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/water/WaveModel.h"

namespace WaterSystem {
namespace {

TEST(WaveModel, GeneratedWavesFollowTheSettingsAndTheSeedAlone) {
  const Data::BasicWaves basic(0.8f, 30.0f, 24.0f);
  const std::vector<GerstnerWave> a = WaveModel::generate(basic, 3234);
  ASSERT_EQ(a.size(), 6u);
  EXPECT_FLOAT_EQ(a[0].wavelength, 24.0f);
  EXPECT_NEAR(a[0].direction.x, std::sin(glm::radians(30.0f)), 1e-6f);
  float amplitude = 0.0f, gather = 0.0f;
  for (size_t i = 0; i < a.size(); ++i) {
    amplitude += a[i].amplitude;
    gather += a[i].steepness * a[i].number() * a[i].amplitude;
    EXPECT_NEAR(glm::length(a[i].direction), 1.0f, 1e-5f);
    if (i) {
      EXPECT_LE(a[i].wavelength, a[i - 1].wavelength) << "longest first";
    }
  }
  EXPECT_NEAR(amplitude, 0.8f, 1e-5f);
  EXPECT_LE(gather, WaveModel::kGather + 1e-5f) << "the summed crests never fold over";

  // The same seed gives the same sea whatever the game's random generator has done; another
  // seed another sea; fewer waves keep the first ones' directions.
  engine::seedGlobalRandom(99);
  (void)engine::globalRandom().value();
  const std::vector<GerstnerWave> again = WaveModel::generate(basic, 3234);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(again[i].wavelength, a[i].wavelength);
  EXPECT_NE(WaveModel::generate(basic, 7)[1].wavelength, a[1].wavelength);
}

TEST(WaveModel, HandMadeWavesAreTakenAsTheyAre) {
  Data::WaterSurfaceData data;
  data._customWaves = true;
  data._waves = {Data::Wave(0.3f, 90.0f, 12.0f, {0, 0}, false),
                 Data::Wave(0.1f, 0.0f, 5.0f, {40.0f, -10.0f}, true)};
  const std::vector<GerstnerWave> w = WaveModel::waves(data);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_NEAR(w[0].direction.x, 1.0f, 1e-6f);
  EXPECT_TRUE(w[1].omni);
  EXPECT_EQ(w[1].origin, glm::vec2(40.0f, -10.0f));
  data._customWaves = false;
  EXPECT_EQ(WaveModel::waves(data).size(), 6u) << "the default generated sea";
}

TEST(WaveModel, TheSurfacePointLiesAtTheAskedPlaceWithTheSurfacesNormal) {
  const std::vector<GerstnerWave> waves = WaveModel::generate(Data::BasicWaves(0.9f, 45.0f, 20.0f), 11);
  const glm::vec2 view(0.0f);
  for (glm::vec2 xz : {glm::vec2(0, 0), glm::vec2(13.5f, -4.0f), glm::vec2(-60.0f, 90.0f)}) {
    for (float t : {0.0f, 7.3f, 95.0f}) {
      const SurfaceSample s = WaveModel::surfaceAt(waves, xz, t, view);
      EXPECT_EQ(glm::vec2(s.position.x, s.position.z), xz);
      // The undisplaced point it came from is carried back onto the same surface point...
      const SurfaceSample back = WaveModel::displace(waves, xz, t, view);
      const SurfaceSample there = WaveModel::surfaceAt(
          waves, glm::vec2(back.position.x, back.position.z), t, view);
      EXPECT_NEAR(there.position.y, back.position.y, 1e-4f);
      // ...and the normal matches the slope measured across 2 cm.
      const float e = 0.01f;
      const float hx = WaveModel::surfaceAt(waves, xz + glm::vec2(e, 0), t, view).position.y -
                       WaveModel::surfaceAt(waves, xz - glm::vec2(e, 0), t, view).position.y;
      const float hz = WaveModel::surfaceAt(waves, xz + glm::vec2(0, e), t, view).position.y -
                       WaveModel::surfaceAt(waves, xz - glm::vec2(0, e), t, view).position.y;
      const glm::vec3 slope = glm::normalize(glm::vec3(-hx / (2 * e), 1.0f, -hz / (2 * e)));
      EXPECT_GT(glm::dot(slope, s.normal), 0.999f) << xz.x << "," << xz.y << " t " << t;
    }
  }
}

TEST(WaveModel, FarFromTheViewTheWavesFlattenOutShortestFirst) {
  const std::vector<GerstnerWave> waves = WaveModel::generate(Data::BasicWaves(0.9f, 0.0f, 30.0f), 5);
  const GerstnerWave& longest = waves.front();
  const GerstnerWave& shortest = waves.back();
  EXPECT_EQ(WaveModel::fade(shortest, 0.0f), 1.0f);
  EXPECT_EQ(WaveModel::fade(shortest, WaveModel::kFadeEnd * shortest.wavelength), 0.0f);
  EXPECT_EQ(WaveModel::fade(longest, WaveModel::kFadeStart * longest.wavelength), 1.0f);
  // 2 km away the sea is flat.
  const SurfaceSample far = WaveModel::surfaceAt(waves, {2000.0f, 0.0f}, 3.0f, {0.0f, 0.0f});
  EXPECT_EQ(far.position.y, 0.0f);
  EXPECT_EQ(far.normal, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace WaterSystem
