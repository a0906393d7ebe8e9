// The ramp jump of the player's craft, played at 60 and at 30 frames per second: three
// tweens on the jet-ski model that must add up to a nose-up take-off, a rise and a mirrored
// fall, a nose-down before touchdown and one landing callback.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using engine::Runtime;
namespace tween = engine::tween;
namespace math = engine::math;

namespace {

constexpr float kStartHeight = 0.4f;  // the model rides a little above the craft's origin
constexpr float kPeak = 8.0f;

struct Sample {
  double t;      // since the ramp entry
  float pitch;   // nose up, degrees
  float height;  // model's local y
};

// Starts the jump in its update of the chosen frame, as the ramp's trigger would, and
// samples the model after the tweens have run (late update).
class RampJump : public engine::Component {
 public:
  uint64_t entryFrame = 30;
  engine::Transform* model = nullptr;
  double entryTime = -1.0;
  glm::quat entryRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<Sample> samples;
  std::vector<double> landings;
  float heightAtLanding = -1.0f;

 protected:
  void onUpdate() override {
    if (time().frameCount != entryFrame) return;
    entryTime = time().time;
    entryRotation = model->localRotation();
    const glm::vec3 right = math::kRight;
    tween::rotateLocalAxisBy(*model, right, -28.0f, 0.15f);
    tween::rotateLocalAxisBy(*model, right, 28.0f, 0.15f).setDelay(1.4f);
    tween::moveLocalY(*model, kPeak, 0.75f)
        .setEase(tween::Ease::OutQuad)
        .setLoops(1, tween::LoopType::PingPong)
        .onComplete([this] {
          landings.push_back(time().time - entryTime);
          heightAtLanding = model->localPosition().y;
        });
  }
  void onLateUpdate() override {
    if (entryTime < 0.0) return;
    // Pitch in the model's own frame at take-off, so its lean does not blur the angle.
    const glm::vec3 nose = glm::inverse(entryRotation) * model->localRotation() * math::kForward;
    samples.push_back(
        {time().time - entryTime, std::asin(nose.y) * math::kRad2Deg, model->localPosition().y});
  }
};

class JumpTimeline : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(JumpTimeline, NoseUpRiseFallNoseDownAndOneLanding) {
  const float dt = 1.0f / static_cast<float>(GetParam());
  Runtime r;
  r.addSystem<tween::TweenSystem>();
  auto& craft = r.createObject("Craft");
  craft.transform().setEulerAngles({0.0f, 35.0f, 0.0f});  // local and world axes differ
  auto& model = r.createObject("Model", &craft);
  model.transform().setLocalPosition({0.0f, kStartHeight, 0.0f});
  model.transform().setLocalRotation(math::fromEuler(0.0f, 0.0f, 4.0f));  // a little lean
  const glm::quat startRotation = model.transform().localRotation();
  auto& jump = craft.addComponent<RampJump>();
  jump.model = &model.transform();

  for (int i = 0; i < 3 * GetParam() + 40; ++i) r.runFrame(dt);
  ASSERT_GT(jump.samples.size(), 10u);
  const double frame = dt + 1e-4;

  // Landing: once, at 1.5 s, back at the start height.
  ASSERT_EQ(jump.landings.size(), 1u);
  EXPECT_NEAR(jump.landings[0], 1.5, frame);
  EXPECT_NEAR(jump.heightAtLanding, kStartHeight, 1e-4f) << "the landing sees the final height";

  const Sample* peak = &jump.samples[0];
  for (const Sample& s : jump.samples)
    if (s.height > peak->height) peak = &s;
  EXPECT_NEAR(peak->t, 0.75, frame) << "the top of the jump";
  EXPECT_NEAR(peak->height, kPeak, 0.02f);

  float lastStep = 1e9f;
  float lastFall = 0.0f;
  for (size_t i = 1; i < jump.samples.size(); ++i) {
    const Sample& a = jump.samples[i - 1];
    const Sample& s = jump.samples[i];
    SCOPED_TRACE(testing::Message() << "t = " << s.t);
    const float step = s.height - a.height;
    if (s.t <= 0.75 - frame) {
      EXPECT_GT(step, 0.0f) << "rising";
      EXPECT_LT(step, lastStep) << "slowing toward the top";
      lastStep = step;
    } else if (a.t >= 0.75 && s.t <= 1.5 + 1e-4) {
      EXPECT_LT(step, 0.0f) << "falling";
      EXPECT_LT(step, lastFall + 1e-5f) << "speeding up toward touchdown";
      lastFall = step;
    }

    // Nose: up over 0.15 s, held, down from 1.4 s to 1.55 s, linear both ways.
    float expectedPitch = 28.0f;
    if (s.t < 0.15) expectedPitch = 28.0f * static_cast<float>(s.t / 0.15);
    if (s.t > 1.4) expectedPitch = 28.0f * (1.0f - std::min(1.0f, float((s.t - 1.4) / 0.15)));
    EXPECT_NEAR(s.pitch, expectedPitch, 0.1f);
  }
  EXPECT_LT(lastFall, -0.2f * dt * 60.0f) << "fastest at touchdown";

  // The fall is the rise played backwards.
  for (const Sample& s : jump.samples) {
    if (s.t > 0.75) break;
    for (const Sample& m : jump.samples)
      if (std::abs(m.t - (1.5 - s.t)) < 1e-4) {
        EXPECT_NEAR(m.height, s.height, 1e-3f) << "mirror of t = " << s.t;
      }
  }

  // Afterwards the model is exactly where it started, lean included.
  EXPECT_NEAR(model.transform().localPosition().y, kStartHeight, 1e-5f);
  EXPECT_LT(math::angle(model.transform().localRotation(), startRotation), 0.01f);
  EXPECT_EQ(tween::TweenSystem::of(r).aliveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, JumpTimeline, ::testing::Values(60, 30),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });
