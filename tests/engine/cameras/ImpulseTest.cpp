/*
 * Fires impulses in a small scene and measures the shake as the gap between the director's shown
 * view and its unshaken one. The source emits an impulse, the listener beside the director picks
 * it up if it is in range, and the following frames carry the shake into the output. Because the
 * shake unfolds over time, tests look for the largest value over a run of frames instead of
 * checking a single one. The envelope is tested by itself, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/Impulse.h"
#include "engine/cameras/ImpulseListener.h"
#include "engine/cameras/ImpulseSource.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

using namespace engine;
using namespace engine::cameras;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The constructor runs one frame so the director already shows the virtual camera when a test
// fires its first impulse. Passing false leaves out the listener, and everything else stays the
// same.
struct Scene {
  Runtime r;
  CameraDirector* director;
  ImpulseSource* source;

  explicit Scene(bool listener) {
    auto& main = r.createObject("main");
    director = &main.addComponent<CameraDirector>();
    if (listener) main.addComponent<ImpulseListener>();
    r.createObject("vcam").addComponent<VirtualCamera>();
    source = &r.createObject("craft").addComponent<ImpulseSource>();
    r.runFrame(kFrame);
  }
  // Largest distance between the shown and the unshaken view over `frames` frames.
  float maxShake(int frames) {
    // Measuring advances the scene, so successive calls cover successive stretches of time and not
    // the same frames again.
    float worst = 0;
    for (int i = 0; i < frames; ++i) {
      r.runFrame(kFrame);
      worst = std::max(
          worst, glm::distance(director->output().position, director->unshakenOutput().position));
    }
    return worst;
  }
};

}  // namespace

TEST(CameraImpulse, AnImpulseShakesTheListenerAndDiesOut) {
  Scene s(true);
  s.source->duration = 0.5f;
  s.source->generateImpulse(2.0f);
  const float shake = s.maxShake(20);
  EXPECT_GT(shake, 0.05f);
  EXPECT_LT(shake, glm::length(s.source->amplitude) * 2.0f + 1e-4f) << "bounded by the strength";
  // These frames make 40 in all, about 0.67 s against a duration of 0.5 s, so the next call must
  // measure exactly zero.
  s.maxShake(20);  // past the duration
  EXPECT_EQ(s.maxShake(5), 0.0f);
  EXPECT_EQ(s.director->output().rotation, s.director->unshakenOutput().rotation);

  Scene weak(true), strong(true);
  weak.source->generateImpulse(0.5f);
  strong.source->generateImpulse(2.0f);
  // The strengths differ by a factor of four and the test asks for more than two, so it checks the
  // scaling without fixing an exact ratio.
  EXPECT_GT(strong.maxShake(15), 2.0f * weak.maxShake(15));
}

TEST(CameraImpulse, OnlyListenersInRangeFeelIt) {
  Scene deaf(false);
  deaf.source->generateImpulse(3.0f);
  EXPECT_EQ(deaf.maxShake(20), 0.0f) << "no listener on the director";

  Scene far(true);
  far.source->radius = 10;
  far.source->transform().setPosition({0, 0, 50});
  far.source->generateImpulse(3.0f);
  EXPECT_EQ(far.maxShake(20), 0.0f) << "50 m away from a 10 m shake";

  Scene near(true);
  near.source->radius = 10;
  // Same radius and strength as the far case, with the distance cut from 50 to 5, so range alone
  // explains the different result.
  near.source->transform().setPosition({0, 0, 5});
  near.source->generateImpulse(3.0f);
  EXPECT_GT(near.maxShake(20), 0.0f);
}

TEST(CameraImpulse, TheEnvelopeRisesFastAndDecaysToZero) {
  Impulse i;
  i.startTime = 10.0;
  i.duration = 1.0f;
  i.strength = 2.0f;
  EXPECT_EQ(i.envelope(9.99), 0.0f) << "not yet";
  EXPECT_EQ(i.envelope(10.0), 0.0f) << "starts from rest: no jump";
  // At 10.1 nine tenths of the duration remain, and 0.9 squared is 0.81, which scales the strength
  // of 2 to 1.62.
  EXPECT_NEAR(i.envelope(10.1), 2.0f * 0.81f, 1e-3f) << "risen by a tenth of the duration";
  EXPECT_GT(i.envelope(10.1), i.envelope(10.5));
  EXPECT_EQ(i.envelope(11.0), 0.0f);
  EXPECT_TRUE(i.expired(11.0));
}

TEST(CameraImpulse, AVelocityThrowsTheViewAlongItsWorldDirection) {
  struct Case {
    glm::vec3 velocity;
  } cases[] = {{{0, 0, 1}}, {{2, 0, 0}}, {{0, -0.5f, 0}}};
  for (const Case& c : cases) {
    // A new scene for each case keeps one shake from leaking into the next.
    Scene s(true);
    // The view looks along a diagonal, so the camera's own axes differ from the world's.
    s.r.findObject("vcam")->transform().setRotation(math::fromEuler(10.0f, 35.0f, 0.0f));
    s.source->generateImpulse(c.velocity);
    const glm::vec3 along = glm::normalize(c.velocity);
    float furthest = 0.0f;
    for (int i = 0; i < 20; ++i) {
      s.r.runFrame(kFrame);
      const glm::vec3 moved = s.director->output().position - s.director->unshakenOutput().position;
      // Splits the shift into the part along the velocity, a, and the remainder, which must be
      // almost zero. For velocity (2, 0, 0), a shift of (0.1, 0, 0) gives a = 0.1 and no
      // remainder.
      const float a = glm::dot(moved, along);
      EXPECT_NEAR(glm::length(moved - a * along), 0.0f, 1e-5f) << "off the velocity's line";
      // Takes the size without the sign, so a swing back against the velocity counts too.
      furthest = std::max(furthest, std::abs(a));
    }
    EXPECT_GT(furthest, 0.02f * glm::length(c.velocity));
    // Both bounds grow with the speed: at speed 2 the view must move more than 0.04 and at most
    // twice the amplitude's length.
    EXPECT_LE(furthest, glm::length(s.source->amplitude) * glm::length(c.velocity) + 1e-4f);
  }
}
