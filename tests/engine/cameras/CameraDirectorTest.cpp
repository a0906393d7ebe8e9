/*
 * Steps a small scene at a fixed 60 frames per second and checks which virtual camera the director
 * shows and how it moves from one to the next. Most tests build a Rig, change priorities or
 * enabled states, run frames, and then read the result from the main camera's x, since the cameras
 * stand at different places along that axis. A change takes effect when a frame runs, so each
 * check follows at least one. The last test skips the director and evaluates the camera system
 * directly, to count damping steps exactly.
 */
#include <gtest/gtest.h>

#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/CameraSystem.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

using namespace engine;
using namespace engine::cameras;

namespace {

// Sixty of these make one second, the default blend time, so frame counts turn directly into blend
// progress.
constexpr float kFrame = 1.0f / 60.0f;

// A main camera with a director and still virtual cameras placed along x, so a blend's
// progress reads straight off the main camera's x.
struct Rig {
  Runtime r;
  // Both point at components of the main object, filled in by the constructor. They share one
  // transform, the one x() reads.
  CameraDirector* director;
  Camera* camera;

  Rig() {
    auto& main = r.createObject("main");
    camera = &main.addComponent<Camera>();
    director = &main.addComponent<CameraDirector>();
  }
  // Returns a reference to the component so a test can change its priority later in the run. The
  // default field of view is the same for all, which keeps the lens out of tests about position.
  VirtualCamera& vcam(const char* name, int priority, float x, float fov = 60.0f) {
    auto& o = r.createObject(name);
    o.transform().setPosition({x, 2, 0});
    auto& c = o.addComponent<VirtualCamera>();
    c.setPriority(priority);
    c.fieldOfView = fov;
    return c;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kFrame);
  }
  float x() const { return director->transform().position().x; }
};

}  // namespace

TEST(CameraDirector, ShowsTheHighestPriorityAndTheLatestRaisedOnTies) {
  Rig rig;
  VirtualCamera& a = rig.vcam("a", 10, 0);
  VirtualCamera& b = rig.vcam("b", 20, 100);
  rig.director->defaultBlend = 0;  // cuts: the choice is all that is tested here
  // The steps are cumulative: each acts on the state the previous one left, so reordering them or
  // inserting one changes the later results.
  struct Step {
    const char* what;
    void (*act)(VirtualCamera& a, VirtualCamera& b);
    const char* live;
  };
  const Step steps[] = {
      {"higher priority wins", [](VirtualCamera&, VirtualCamera&) {}, "b"},
      {"raised to a tie: the latest raise wins",
       [](VirtualCamera& a, VirtualCamera&) { a.setPriority(20); }, "a"},
      {"explicit raise", [](VirtualCamera&, VirtualCamera& b) { b.raise(); }, "b"},
      {"lowering never counts as a raise",
       [](VirtualCamera& a, VirtualCamera& b) {
         // Going to 30 makes b the latest raise, and dropping back to 20 ties it with a. Then
         // a.raise() puts a ahead, and the last call leaves the value as it is, so a stays live.
         b.setPriority(30);
         b.setPriority(20);
         a.raise();
         b.setPriority(20);  // unchanged: no raise
       },
       "a"},
      {"the live one disabled", [](VirtualCamera& a, VirtualCamera&) { a.setEnabled(false); }, "b"},
      {"re-enabled counts as raised", [](VirtualCamera& a, VirtualCamera&) { a.setEnabled(true); },
       "a"},
      {"an inactive object is never live",
       [](VirtualCamera& a, VirtualCamera& b) {
         // The inactive a has 99 against -5 for b and still loses: priority is compared among
         // active cameras alone.
         a.setPriority(99);
         a.object().setActive(false);
         b.setPriority(-5);
       },
       "b"},
  };
  for (const Step& s : steps) {
    s.act(a, b);
    rig.frames(1);
    ASSERT_TRUE(rig.director->liveCamera()) << s.what;
    EXPECT_EQ(rig.director->liveCamera()->object().name(), s.live) << s.what;
    // Matching the new camera's x exactly after a single frame shows that no blend took place.
    EXPECT_FLOAT_EQ(rig.x(), s.live[0] == 'a' ? 0.0f : 100.0f) << s.what << ": a cut";
  }
}

TEST(CameraDirector, BlendsWithAnEaseInOutOverTheBlendTime) {
  Rig rig;
  rig.vcam("a", 10, 0, 60);
  rig.frames(1);
  EXPECT_FLOAT_EQ(rig.x(), 0) << "the first camera is shown at once";
  EXPECT_FALSE(rig.director->blending());

  // Creating a camera with a higher priority is enough to start a blend. Its field of view also
  // differs, 80 against 60, so the lens can be checked along with the position.
  rig.vcam("b", 20, 100, 80);
  rig.frames(1);  // the switch: still showing a
  ASSERT_TRUE(rig.director->blending());
  EXPECT_FLOAT_EQ(rig.director->blendDuration(), 1.0f) << "1 s by default";
  EXPECT_NEAR(rig.x(), 0, 1e-3f);

  struct Check {
    int frames;      // since the switch
    float progress;  // share of the blend time
  };
  int done = 0;
  // The frame numbers count from the switch, so the loop runs just the difference, 15 frames each
  // time. The curve p * p * (3 - 2p) gives 0.156, 0.5 and 0.844, so x passes about 15.6, 50 and
  // 84.4 and the field of view about 63.1, 70 and 76.9.
  for (const Check& c : {Check{15, 0.25f}, Check{30, 0.5f}, Check{45, 0.75f}}) {
    rig.frames(c.frames - done);
    done = c.frames;
    const float eased = c.progress * c.progress * (3 - 2 * c.progress);
    EXPECT_NEAR(rig.director->blendProgress(), c.progress, 1e-3f);
    EXPECT_NEAR(rig.x(), 100 * eased, 0.05f) << "ease in-out at " << c.progress;
    EXPECT_NEAR(rig.camera->fieldOfView, 60 + 20 * eased, 0.02f) << "the lens blends too";
  }
  // Brings the total to 60 frames, the full second, after which the view must sit exactly on b.
  rig.frames(15);
  EXPECT_FALSE(rig.director->blending());
  EXPECT_FLOAT_EQ(rig.x(), 100);
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 80);
}

TEST(CameraDirector, BlendTableOverridesPairsByName) {
  Rig rig;
  VirtualCamera& start = rig.vcam("start", 1, 0);
  VirtualCamera& idle = rig.vcam("idle", 1, 0);
  VirtualCamera& follow = rig.vcam("follow", 1, 0);
  VirtualCamera& nitro = rig.vcam("nitro", 1, 0);
  rig.director->defaultBlend = 1.5f;
  // The exact follow to nitro entry stands after the wildcard that also matches it, so its win in
  // the cases below comes from being exact and not from being first.
  rig.director->blends = {{"start", "idle", 2.0f},
                          {"*", "nitro", 0.3f},
                          {"nitro", "*", 0.6f},
                          {"follow", "nitro", 0.0f}};
  struct Case {
    const VirtualCamera* from;
    const VirtualCamera* to;
    float seconds;
  };
  const Case cases[] = {
      {&start, &idle, 2.0f},    // exact pair
      {&idle, &start, 1.5f},    // pairs are directed: the default
      {&follow, &nitro, 0.0f},  // an exact pair beats a wildcard: a cut
      {&idle, &nitro, 0.3f},    // any -> nitro
      {&nitro, &follow, 0.6f},  // nitro -> any
      {nullptr, &idle, 1.5f},   // from nothing
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(rig.director->blendSeconds(c.from, c.to), c.seconds)
        << (c.from ? c.from->object().name() : "none") << " -> " << c.to->object().name();

  // And the director uses it: a zero-second pair cuts.
  follow.setPriority(50);
  rig.frames(1);
  nitro.setPriority(60);
  follow.object().transform().setPosition({7, 0, 0});
  // The positions differ so that a blend would show: on its first frame it would still hold the
  // old view instead of reaching 9.
  nitro.object().transform().setPosition({9, 0, 0});
  rig.frames(1);
  EXPECT_FALSE(rig.director->blending());
  EXPECT_FLOAT_EQ(rig.x(), 9);
}

TEST(CameraDirector, AnInterruptedBlendContinuesFromWhatIsOnScreen) {
  Rig rig;
  VirtualCamera& a = rig.vcam("a", 10, 0);
  VirtualCamera& b = rig.vcam("b", 5, 100);
  rig.frames(1);
  b.setPriority(20);
  // One frame makes the switch and the other 30 advance the one-second blend to half, where the
  // eased value is also one half.
  rig.frames(31);  // half way: x = 50
  const float before = rig.x();
  EXPECT_NEAR(before, 50, 0.1f);
  // The new blend starts from the mixed view on screen, near x = 50, and not from b at 100. After
  // the switch frame, 30 more frames bring it half way to a, about 25.
  a.setPriority(30);  // back to a mid-blend
  rig.frames(1);
  EXPECT_NEAR(rig.x(), before, 1e-3f) << "no jump";
  rig.frames(30);
  EXPECT_NEAR(rig.x(), before / 2, 0.1f) << "half way from the frozen view back to a";
  rig.frames(30);
  EXPECT_FLOAT_EQ(rig.x(), 0);

  // With no live camera the view holds still.
  a.setEnabled(false);
  b.setEnabled(false);
  rig.frames(3);
  EXPECT_FLOAT_EQ(rig.x(), 0);
  EXPECT_EQ(rig.director->liveCamera(), nullptr);
}

TEST(CameraDirector, FollowsATargetInItsFrameWithDampingAndAims) {
  Runtime r;
  auto& craft = r.createObject("craft");
  craft.transform().setPosition({10, 0, 20});
  craft.transform().setRotation(math::fromEuler(0, 90, 0));  // facing +x
  auto& o = r.createObject("chase");
  auto& vcam = o.addComponent<VirtualCamera>();
  vcam.follow = &craft;
  // The offset is in the craft's own frame, where forward is +z. Turned 90 degrees to face +x, 8 m
  // behind the craft at x = 10 is x = 2, with the height of 3 unchanged.
  vcam.followOffset = {0, 3, -8};
  vcam.followDamping = glm::vec3(0.5f);
  vcam.lookAt = &craft;
  vcam.lookAtOffset = {0, 1, 0};

  // Calling the system directly gives one damping step per call, with no step hidden in a runtime
  // frame.
  auto& system = CameraSystem::of(r);
  system.evaluate(r, kFrame);
  EXPECT_NEAR(glm::distance(o.transform().position(), glm::vec3(2, 3, 20)), 0, 1e-4f)
      << "8 m behind a craft facing +x, snapped on the first frame";
  // The aim point is the craft's position plus the look-at offset, (10, 1, 20). Both vectors have
  // unit length, so a dot product of 1 means the same direction.
  const glm::vec3 aim = glm::normalize(glm::vec3(10, 1, 20) - o.transform().position());
  EXPECT_NEAR(glm::dot(o.transform().forward(), aim), 1, 1e-5f);

  // The craft jumps 10 m ahead: after half the damping time the camera has closed 90 % of
  // the gap (99 % in the full time), never overshooting.
  craft.transform().setPosition({20, 0, 20});
  // Fifteen steps are 0.25 s, half of the 0.5 s damping. The camera's goal moves from x = 2 to 12,
  // so it should reach 11 here and 11.9 after the next fifteen.
  for (int i = 0; i < 15; ++i) system.evaluate(r, kFrame);
  EXPECT_NEAR(o.transform().position().x, 2 + 10 * 0.9f, 0.01f);
  for (int i = 0; i < 15; ++i) system.evaluate(r, kFrame);
  EXPECT_NEAR(o.transform().position().x, 2 + 10 * 0.99f, 0.01f);
  EXPECT_LE(o.transform().position().x, 12);

  vcam.followDamping = glm::vec3(0.0f);
  system.evaluate(r, kFrame);
  EXPECT_FLOAT_EQ(o.transform().position().x, 12) << "no damping: glued to the target";
  // The test does not clear follow or lookAt, so the camera has to notice by itself that its
  // target is gone.
  r.destroy(craft);
  r.runFrame(kFrame);
  system.evaluate(r, kFrame);
  EXPECT_FLOAT_EQ(o.transform().position().x, 12) << "a lost target leaves it where it was";
}
