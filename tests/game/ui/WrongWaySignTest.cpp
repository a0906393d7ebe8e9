// The wrong-way sign: it comes up only after a second of heading against the course during
// the race, and goes as soon as the craft turns back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"
#include "game/ui/WrongWaySign.h"

using Managers::EventManager;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Rig {
  engine::Runtime r;
  engine::SceneObject& craft = r.createObject("Craft");
  UI::WrongWaySign* sign = nullptr;
  engine::ui::CanvasGroup* group = nullptr;

  Rig() {
    r.createObject("EventManager").addComponent<EventManager>();
    auto& o = r.createObject("WrongWay");
    group = &o.addComponent<engine::ui::CanvasGroup>();
    sign = &o.addComponent<UI::WrongWaySign>();
    sign->group = group;
    sign->craft = &craft.transform();
    // A straight course north along +z, then a bend east at z = 100.
    for (int z = 0; z <= 100; z += 5) sign->course.push_back({{0, 0, float(z)}, {0, 0, 1}});
    for (int x = 5; x <= 100; x += 5) sign->course.push_back({{float(x), 0, 100}, {1, 0, 0}});
    r.runFrame(kDt);
  }
  void heading(float yawDegrees, glm::vec3 at = {0, 0, 50}) {
    craft.transform().setPosition(at);
    craft.transform().setRotation(engine::math::fromEuler(0.0f, yawDegrees, 0.0f));
  }
  void seconds(float s) {
    for (int i = 0; i < int(s / kDt + 0.5f); ++i) r.runFrame(kDt);
  }
};

}  // namespace

TEST(WrongWaySign, HeadingAgainstTheCourseByPlace) {
  Rig rig;
  struct Case {
    glm::vec3 at;
    glm::vec3 forward;
    bool against;
  };
  const Case cases[] = {
      {{0, 0, 50}, {0, 0, 1}, false},      // along the straight
      {{0, 0, 50}, {0, 0, -1}, true},      // back down it
      {{2, 0, 50}, {1, 0, 0}, false},      // across it: not the wrong way yet
      {{0, 0, 50}, {0.2f, 0, -1}, true},   // nearly back
      {{60, 0, 101}, {-1, 0, 0}, true},    // back along the bend's leg, west
      {{60, 0, 101}, {0, 0, -1}, false},   // across the leg
      {{60, 0, 101}, {0, 0, 0}, false},    // no heading
  };
  for (const Case& c : cases)
    EXPECT_EQ(rig.sign->headsAgainst(c.at, c.forward), c.against)
        << c.at.x << "," << c.at.z << " heading " << c.forward.x << "," << c.forward.z;
}

TEST(WrongWaySign, NearestStationIsTheFirstOfTheClosestAsAFullScanFindsIt) {
  Rig rig;
  auto& course = rig.sign->course;
  // A winding lap of 300 stations that crosses itself, with stations repeated exactly (the
  // lap's closing station among them): equal distances go to the lower index.
  course.clear();
  for (int i = 0; i < 300; ++i) {
    const float t = float(i) * 0.021f;
    course.push_back({{140.0f * std::sin(t), 0.0f, 90.0f * std::sin(2.0f * t)}, {0, 0, 1}});
  }
  for (int i : {0, 37, 150}) course.push_back(course[size_t(i)]);
  course.push_back({{500, 0, 0}, {0, 0, 1}});  // and two out at sea, 20 m apart
  course.push_back({{500, 0, 20}, {0, 0, 1}});
  const auto scan = [&](glm::vec3 p) {
    size_t best = 0;
    float bestD2 = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < course.size(); ++i) {
      const glm::vec2 d(course[i].position.x - p.x, course[i].position.z - p.z);
      if (const float d2 = glm::dot(d, d); d2 < bestD2) {
        bestD2 = d2;
        best = i;
      }
    }
    return best;
  };
  // At the later of the two, then halfway between them: the earlier one wins the tie.
  std::vector<glm::vec3> points{{500, 0, 20}, {500, 3, 10}};
  for (int i = 0; i < 300; ++i) points.push_back(course[size_t(i)].position);  // on stations
  for (int i = 0; i < 2000; ++i) {  // all over the sea and far out, in a jumpy order
    const float a = float(i) * 2.39996f, r = 4.0f * float(i % 97) + 0.37f * float(i % 13);
    points.emplace_back(r * std::cos(a), 3.0f, r * std::sin(a));
  }
  for (const glm::vec3& p : points)
    ASSERT_EQ(&rig.sign->nearestStation(p) - course.data(), std::ptrdiff_t(scan(p)))
        << p.x << "," << p.z;

  course.resize(5);  // a course replaced after the first look is looked at anew
  EXPECT_EQ(&rig.sign->nearestStation({1e4f, 0, 1e4f}) - course.data(),
            std::ptrdiff_t(scan({1e4f, 0, 1e4f})));
}

TEST(WrongWaySign, ShowsAfterASecondOfTheWrongWayAndGoesWhenTurnedBack) {
  Rig rig;
  rig.heading(180.0f);
  rig.seconds(2.0f);
  EXPECT_FALSE(rig.sign->shown()) << "not before the race starts";
  EventManager::Instance()->OnONLevelStart();
  rig.seconds(0.9f);
  EXPECT_FALSE(rig.sign->shown()) << "a moment turned round is no wrong way";
  EXPECT_EQ(rig.group->alpha, 0.0f);
  rig.seconds(0.2f);
  EXPECT_TRUE(rig.sign->shown());
  rig.seconds(0.5f);
  EXPECT_EQ(rig.group->alpha, 1.0f) << "faded in";
  rig.heading(0.0f);
  rig.seconds(kDt);
  EXPECT_FALSE(rig.sign->shown());
  rig.seconds(0.5f);
  EXPECT_EQ(rig.group->alpha, 0.0f) << "faded out";
  // Turned round again, the second starts over; the race's end takes the sign away.
  rig.heading(180.0f);
  rig.seconds(1.5f);
  EXPECT_TRUE(rig.sign->shown());
  EventManager::Instance()->OnONRaceEnded();
  rig.seconds(kDt);
  EXPECT_FALSE(rig.sign->shown());
}

#include "game/ui/TurnSignController.h"

// While "WRONG WAY" is up there is no turn arrow: a sign already up goes, and a new one waits.
TEST(WrongWaySign, TakesTheTurnArrowDownWhileItIsUp) {
  Rig rig;
  auto& turn = rig.r.createObject("TurnSign");
  auto& arrowGroup = turn.addComponent<engine::ui::CanvasGroup>();
  rig.r.createObject("Arrow", &turn);
  auto& arrow = turn.addComponent<UI::TurnSignController>();
  arrow.wrongWay = rig.sign;
  rig.r.runFrame(kDt);
  EventManager::Instance()->OnONLevelStart();
  rig.heading(0.0f);
  EventManager::Instance()->OnONShowTurnSign(SignDirection::Right);
  rig.seconds(0.5f);
  EXPECT_EQ(arrowGroup.alpha, 1.0f) << "on course: the arrow shows";
  rig.heading(180.0f);  // turned round
  rig.seconds(1.2f);
  ASSERT_TRUE(rig.sign->shown());
  EXPECT_EQ(arrowGroup.alpha, 0.0f) << "the arrow went with the sign's coming";
  EventManager::Instance()->OnONShowTurnSign(SignDirection::Left);
  rig.r.runFrame(kDt);
  EXPECT_EQ(arrowGroup.alpha, 0.0f) << "no new arrow under the sign";
  rig.heading(0.0f);
  rig.seconds(0.5f);
  EventManager::Instance()->OnONShowTurnSign(SignDirection::Left);
  EXPECT_EQ(arrowGroup.alpha, 1.0f) << "back on course, turn signs show again";
}
