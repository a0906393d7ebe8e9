// The wave sampler answers each key, a frame late, with the wave model's surface above the
// points the key registered the frame before, at the time the answering frame is drawn and
// faded around the main camera as the drawn sea is; with no sea it keeps and answers nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/water/GerstnerWavesJobs.h"

namespace WaterSystem {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const glm::vec3 kUntouched(-999.0f);

// Registers its points each frame (as the Part's callers do, in their update) and keeps what
// GetData said.
class Probe : public engine::Component {
 public:
  std::vector<glm::vec3> points;
  std::vector<glm::vec3> pos, norm;
  bool answered = false;
  GerstnerWavesJobs::Surface surface = GerstnerWavesJobs::Surface::Whole;

 protected:
  void onUpdate() override {
    const int32_t id = object().instanceId();
    GerstnerWavesJobs::UpdateSamplePoints(points, id, surface);
    pos.assign(points.size(), kUntouched);
    norm.assign(points.size(), kUntouched);
    answered = GerstnerWavesJobs::GetData(id, pos, norm);
  }
};

struct Sampling : ::testing::Test {
  engine::Runtime r;
  std::vector<GerstnerWave> waves = WaveModel::generate(Data::BasicWaves(0.7f, 60.0f, 14.0f), 5);

  Probe& probe(std::vector<glm::vec3> points) {
    Probe& p = r.createObject("Probe").addComponent<Probe>();
    p.points = std::move(points);
    return p;
  }
  float now() const { return float(r.time().time); }
};

TEST_F(Sampling, AnswersThePointsOfTheFrameBeforeAtTheTimeOfThisFrame) {
  GerstnerWavesJobs::Init(r, waves);
  auto& camera = r.createObject("Camera").addComponent<engine::Camera>();
  camera.transform().setPosition({40.0f, 12.0f, -30.0f});
  const glm::vec2 view(40.0f, -30.0f);
  Probe& a = probe({{5, 3, 5}});
  Probe& b = probe({{0, 0, 0}, {150, 0, 60}});  // the second far out, where short waves fade

  r.runFrame(kDt);
  EXPECT_FALSE(a.answered) << "nothing yet in a key's first frame";
  EXPECT_EQ(a.pos[0], kUntouched);
  EXPECT_EQ(a.norm[0], kUntouched);

  std::vector<glm::vec3> before;
  for (int frame = 1; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    before = a.points;
    a.points[0].x += 1.5f;  // a new point every frame
    if (frame == 20) b.points.push_back({-8, 0, 9});
    r.runFrame(kDt);
    ASSERT_TRUE(a.answered);
    const SurfaceSample s = WaveModel::surfaceAt(waves, {before[0].x, before[0].z}, now(), view);
    EXPECT_EQ(a.pos[0].x, before[0].x) << "the point registered the frame before";
    EXPECT_EQ(a.pos[0].z, before[0].z);
    EXPECT_NEAR(a.pos[0].y, s.position.y, 1e-3f);
    EXPECT_NEAR(glm::length(a.norm[0] - s.normal), 0.0f, 1e-3f);
    for (size_t i = 0; i < 2; ++i) {
      const glm::vec2 xz(b.points[i].x, b.points[i].z);
      EXPECT_NEAR(b.pos[i].y, WaveModel::surfaceAt(waves, xz, now(), view).position.y, 1e-3f);
    }
    // A point added this frame has no answer yet: the entry stays as the caller left it.
    if (frame == 20) {
      EXPECT_EQ(b.pos[2], kUntouched);
    } else if (frame == 21) {
      EXPECT_NE(b.pos[2], kUntouched);
    }
  }
  // Far from the camera the fade has flattened the short waves, as on the drawn sea.
  const glm::vec2 far(150, 60);
  EXPECT_GT(
      std::abs(WaveModel::surfaceAt(waves, far, now(), glm::vec2(150, 60)).position.y - b.pos[1].y),
      1e-3f);
}

TEST_F(Sampling, ManyKeysOfManyPointsEachGetTheirOwnAnswers) {
  GerstnerWavesJobs::Init(r, waves);
  // Sizes that put the keys' seams inside the workers' chunks and blocks.
  std::vector<Probe*> probes;
  for (size_t count : {300u, 1u, 2000u, 17u}) {
    std::vector<glm::vec3> points(count);
    for (size_t i = 0; i < count; ++i)
      points[i] = {float(probes.size()) * 50.0f + 0.7f * float(i), 0, -0.3f * float(i)};
    probes.push_back(&probe(points));
  }
  r.runFrame(kDt);
  r.runFrame(kDt);
  for (const Probe* p : probes) {
    ASSERT_TRUE(p->answered);
    for (size_t i = 0; i < p->points.size(); ++i) {
      const glm::vec2 xz(p->points[i].x, p->points[i].z);
      ASSERT_EQ(glm::vec2(p->pos[i].x, p->pos[i].z), xz) << i;
      ASSERT_NEAR(p->pos[i].y, WaveModel::surfaceAt(waves, xz, now(), {0, 0}).position.y, 1e-3f)
          << i;
    }
  }
}

// What rides the picture rides the waves it sums; the game's answers keep every wave. Keys of
// both kinds side by side, of sizes that split blocks, get each their own surface.
TEST_F(Sampling, TheDrawnSurfaceSumsTheDrawnWavesAndTheWholeOneEveryWave) {
  GerstnerWavesJobs::Init(r, waves);
  std::vector<Probe*> whole, drawn;
  for (size_t count : {17u, 1u, 40u}) {
    std::vector<glm::vec3> points(count);
    for (size_t i = 0; i < count; ++i) points[i] = {3.1f * float(i), 0, 1.0f - 2.3f * float(i)};
    whole.push_back(&probe(points));
    drawn.push_back(&probe(points));
    drawn.back()->surface = GerstnerWavesJobs::Surface::Drawn;
  }
  for (int count : {2, 0, 5, 99, 3}) {  // past the set: all of them
    SCOPED_TRACE(count);
    GerstnerWavesJobs::SetDrawnWaveCount(r, count);
    r.runFrame(kDt);
    r.runFrame(kDt);
    const std::span<const GerstnerWave> shown(waves.data(),
                                              size_t(std::min(count, int(waves.size()))));
    float apart = 0.0f;
    for (size_t k = 0; k < whole.size(); ++k)
      for (size_t i = 0; i < whole[k]->points.size(); ++i) {
        const glm::vec2 xz(whole[k]->points[i].x, whole[k]->points[i].z);
        ASSERT_NEAR(whole[k]->pos[i].y, WaveModel::surfaceAt(waves, xz, now(), {0, 0}).position.y,
                    1e-3f);
        ASSERT_NEAR(drawn[k]->pos[i].y, WaveModel::surfaceAt(shown, xz, now(), {0, 0}).position.y,
                    1e-3f);
        apart = std::max(apart, std::abs(whole[k]->pos[i].y - drawn[k]->pos[i].y));
      }
    if (count < int(waves.size())) EXPECT_GT(apart, 0.01f) << "fewer waves, another surface";
    else EXPECT_EQ(apart, 0.0f);
  }
}

TEST_F(Sampling, WithoutASeaNothingIsKeptOrAnswered) {
  Probe& a = probe({{1, 0, 1}});
  for (int frame = 0; frame < 3; ++frame) r.runFrame(kDt);
  EXPECT_FALSE(a.answered);
  EXPECT_EQ(a.pos[0], kUntouched);

  // A sea comes: one frame later the answers come; it goes: they stop at once.
  GerstnerWavesJobs::Init(r, waves);
  r.runFrame(kDt);
  EXPECT_FALSE(a.answered);
  r.runFrame(kDt);
  EXPECT_TRUE(a.answered);
  GerstnerWavesJobs::Cleanup(r);
  r.runFrame(kDt);
  EXPECT_FALSE(a.answered);
  EXPECT_EQ(a.pos[0], kUntouched);
}

TEST_F(Sampling, LeavesTheGamesRandomStreamAlone) {
  engine::seedGlobalRandom(17);
  const float expected = [] {
    engine::Random fresh(17);
    return fresh.value();
  }();
  GerstnerWavesJobs::Init(r, WaveModel::generate(Data::BasicWaves(0.7f, 60.0f, 14.0f), 9));
  probe({{3, 0, 4}});
  for (int frame = 0; frame < 5; ++frame) r.runFrame(kDt);
  EXPECT_EQ(engine::globalRandom().value(), expected);
}

}  // namespace
}  // namespace WaterSystem
