// Whole races filmed frame by frame: the camera that shows the race never enters a racer's
// craft or rider, the start gate or an island, and the start gate never stands between it and
// the player's rider.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/AudioAssets.h"
#include "content/BuildList.h"
#include "content/autopilot/Autopilot.h"
#include "content/course/CourseLayout.h"
#include "content/course/LevelLoader.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerMovementAlt.h"

namespace {

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;
constexpr float kFrame = 1.0f / 60.0f;

// [Units: m] the lens keeps this far from any surface: its near plane, and some air.
constexpr float kAir = 0.6f;
// [Units: m] and from an opponent, which comes at the lens on its own.
constexpr float kOpponentAir = 1.2f;
// A racer's hull with its rider, in the model's frame. [Units: m]
constexpr glm::vec3 kRacerMin{-0.7f, -0.3f, -1.5f};
constexpr glm::vec3 kRacerMax{0.7f, 2.2f, 1.5f};
// The start gate's banner and posts, in the gate's frame (posts at +-half width). [Units: m]
constexpr float kBannerBottom = 4.7f, kBannerTop = 6.0f, kPostTop = 6.2f, kPostHalf = 0.35f;

struct Box {
  glm::vec3 lo, hi;
  bool contains(glm::vec3 p) const {
    return glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi));
  }
  // Whether the segment a-b passes through the box (slab test).
  bool crossedBy(glm::vec3 a, glm::vec3 b) const {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(d[i]) < 1e-6f) {
        if (a[i] < lo[i] || a[i] > hi[i]) return false;
        continue;
      }
      float ta = (lo[i] - a[i]) / d[i], tb = (hi[i] - a[i]) / d[i];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) return false;
    }
    return true;
  }
};

struct Race {
  engine::Runtime r;
  content::CourseLayout layout;
  std::vector<engine::SceneObject*> models;  // the player's first
  engine::SceneObject* gate = nullptr;
  std::vector<std::string> faults;  // the first of each kind, with how often it came
  std::vector<std::string> kinds;
  std::vector<int> counts;
  int checked = 0;

  Race(int scene, content::PilotSkill skill, uint32_t seed) {
    engine::seedGlobalRandom(seed);
    content::registerBuildList(r.scenes());
    r.start(scene);
    content::LevelData level;
    std::string error;
    if (content::loadLevel(content::assetDirectory() + "/levels/" + content::levelFileName(scene),
                           level, error))
      layout = content::buildCourseLayout(level);
    auto* player = r.findComponent<Player::PlayerMovementAlt>();
    if (player) {
      models.push_back(player->object().child(1));
      auto& pilot = r.createObject("Pilot").addComponent<content::Autopilot>();
      pilot.skill = skill;
      pilot.course = layout.centreLine;
      pilot.guideLine = layout.guideLine.line.points;
      pilot.craft = &player->object();
      pilot.joystick = player->joystick;
    }
    for (int i = 1; i <= 4; ++i)
      if (auto* o = r.findObject("Opponent" + std::to_string(i))) models.push_back(o->child(2));
    gate = r.findObject("StartGate");
  }

  void check(int frame) {
    const engine::Camera* camera = engine::Camera::main(r);
    if (!camera || models.empty() || !models[0]) return;
    const glm::vec3 eye = camera->transform().position();
    const std::string at = " at " + std::to_string(r.time().time) + " s (frame " +
                           std::to_string(frame) + ")";
    auto note = [&](const std::string& what) {
      for (size_t k = 0; k < kinds.size(); ++k)
        if (kinds[k] == what) {
          ++counts[k];
          return;
        }
      kinds.push_back(what);
      counts.push_back(1);
      faults.push_back(what + at);
    };
    ++checked;
    for (size_t i = 0; i < models.size(); ++i) {
      const engine::Transform& t = models[i]->transform();
      const glm::vec3 local = glm::inverse(t.rotation()) * (eye - t.position());
      const float air = i == 0 ? kAir : kOpponentAir;
      if (Box{kRacerMin - air, kRacerMax + air}.contains(local))
        note(i == 0 ? "inside the player's craft or rider" : "inside an opponent " +
                                                                 std::to_string(i));
    }
    if (gate) {
      const engine::Transform& t = gate->transform();
      const float half = layout.lapLine.halfExtents.x;
      auto toGate = [&](glm::vec3 p) { return glm::inverse(t.rotation()) * (p - t.position()); };
      const Box banner{{-half, kBannerBottom, -0.2f}, {half, kBannerTop, 0.2f}};
      const Box posts[] = {{{-half - kPostHalf, 0.0f, -kPostHalf}, {-half + kPostHalf, kPostTop, kPostHalf}},
                           {{half - kPostHalf, 0.0f, -kPostHalf}, {half + kPostHalf, kPostTop, kPostHalf}}};
      const glm::vec3 e = toGate(eye);
      if (Box{banner.lo - kAir, banner.hi + kAir}.contains(e)) note("in the start banner");
      for (const Box& post : posts)
        if (Box{post.lo - kAir, post.hi + kAir}.contains(e)) note("in a start post");
      // The rider's chest, seen past the banner?
      const engine::Transform& p = models[0]->transform();
      const glm::vec3 chest = toGate(p.position() + p.rotation() * glm::vec3(0.0f, 1.4f, 0.0f));
      if (banner.crossedBy(e, chest)) note("the start banner between the camera and the rider");
    }
    for (const auto* land : {&layout.islands, &layout.shores})
      for (const content::ConvexFootprint& f : *land)
        if (f.distanceTo({eye.x, eye.z}) < kAir && eye.y < f.height() + kAir) note("in the land");
  }

  // The race from its first frame to a little after its result.
  void run() {
    bool loaded = false;  // the next level, or the same again after a fail: done
    r.addSceneLoadedObserver([&loaded](int) { loaded = true; });
    for (int frame = 0; frame < 60 * 150; ++frame) {
      r.runFrame(kFrame);
      if (loaded) break;
      check(frame);
    }
  }
};

}  // namespace

TEST(CameraFraming, EveryCameraStaysClearOfCraftRidersGateAndLand) {
  ASSERT_TRUE(kAssets);
  struct Case {
    int scene;
    content::PilotSkill skill;
  };
  for (const Case& c : {Case{2, content::PilotSkill::Good}, Case{3, content::PilotSkill::Good},
                        Case{4, content::PilotSkill::Good}, Case{2, content::PilotSkill::Poor},
                        Case{3, content::PilotSkill::Poor}, Case{4, content::PilotSkill::Poor}}) {
    Race race(c.scene, c.skill, 1);
    ASSERT_FALSE(race.models.empty());
    ASSERT_NE(race.gate, nullptr);
    race.run();
    std::string all;
    for (size_t k = 0; k < race.faults.size(); ++k)
      all += "\n  " + race.faults[k] + ", " + std::to_string(race.counts[k]) + " frames";
    EXPECT_GT(race.checked, 60 * 60) << "a whole race filmed";
    EXPECT_TRUE(race.faults.empty())
        << "level " << c.scene << (c.skill == content::PilotSkill::Good ? " good" : " poor")
        << ":" << all;
  }
}
