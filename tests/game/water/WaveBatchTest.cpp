// The batch evaluator gives the wave model's own answers: the same height and normal over
// every point, near the camera and in the fade, for rings and for long runs of game time, and
// the same answer for a point whatever block, chunk or thread count it is computed in.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/jobs/JobSystem.h"
#include "game/water/WaveBatch.h"

namespace WaterSystem {
namespace {

std::vector<GerstnerWave> testSea() {
  std::vector<GerstnerWave> waves = WaveModel::generate(Data::BasicWaves(0.8f, 30.0f, 32.0f), 77);
  Data::WaterSurfaceData rings;
  rings._customWaves = true;
  rings._waves = {Data::Wave(0.15f, 0.0f, 7.0f, {25.0f, -40.0f}, true)};
  waves.push_back(WaveModel::waves(rings)[0]);
  return waves;
}

// A spiral of points from the view origin out past the farthest fade.
WaveBatch::Points spiral(size_t n, glm::vec2 centre) {
  WaveBatch::Points points;
  points.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const float r = 700.0f * float(i) / float(n), angle = 0.37f * float(i);
    points.x[i] = centre.x + r * std::cos(angle);
    points.z[i] = centre.y + r * std::sin(angle);
  }
  points.x[n / 2] = 25.0f, points.z[n / 2] = -40.0f;  // the rings' own centre
  points.pad();
  return points;
}

TEST(WaveBatch, AgreesWithTheWaveModelEverywhere) {
  const std::vector<GerstnerWave> waves = testSea();
  const WaveBatch batch(waves);
  const glm::vec2 view(-12.0f, 30.0f);
  for (float t : {0.0f, 13.37f, 3600.0f}) {
    SCOPED_TRACE(t);
    WaveBatch::Points points = spiral(2001, view);
    batch.evaluate(points, t, view);
    float worstHeight = 0.0f, worstNormal = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
      const SurfaceSample s = WaveModel::surfaceAt(waves, {points.x[i], points.z[i]}, t, view);
      worstHeight = std::max(worstHeight, std::abs(points.y[i] - s.position.y));
      const glm::vec3 n(points.nx[i], points.ny[i], points.nz[i]);
      worstNormal = std::max(worstNormal, glm::length(n - s.normal));
    }
    EXPECT_LT(worstHeight, 1e-3f);
    EXPECT_LT(worstNormal, 1e-3f);
  }
}

TEST(WaveBatch, APointsAnswerDoesNotDependOnHowTheWorkIsSplit) {
  const std::vector<GerstnerWave> waves = testSea();
  const WaveBatch batch(waves);
  const glm::vec2 view(0.0f);
  WaveBatch::Points alone = spiral(100000, view);
  batch.evaluate(alone, 42.0f, view);
  for (int workers : {2, 0}) {
    SCOPED_TRACE(workers);
    engine::jobs::limitWorkers(workers);
    WaveBatch::Points shared = spiral(100000, view);
    batch.evaluateParallel(shared, 42.0f, view);
    EXPECT_EQ(shared.y, alone.y);
    EXPECT_EQ(shared.nx, alone.nx);
    EXPECT_EQ(shared.nz, alone.nz);
  }
  // A point computed among others or in the padding of a block of its own.
  WaveBatch::Points one;
  one.resize(1);
  one.x[0] = alone.x[12345], one.z[0] = alone.z[12345];
  one.pad();
  batch.evaluate(one, 42.0f, view);
  EXPECT_EQ(one.y[0], alone.y[12345]);
}

}  // namespace
}  // namespace WaterSystem
