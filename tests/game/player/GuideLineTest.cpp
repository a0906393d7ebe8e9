/*
 * Checks the guide line that lights up under the player's craft, the line drawn from an anchor to
 * a hand, and a tap area that reports its index. Most steps call a trigger hook or a button click
 * directly and then read the events recorded by the player fixture; one test moves the craft
 * instead and lets the physics find the overlap. The lit state is read back from the material on
 * the line's renderer.
 */
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "game/player/HandPointSender.h"
#include "game/player/LineMeshCollider.h"
#include "game/player/LinePositionSetter.h"
#include "game/player/TouchInput.h"
#include "tests/game/player/PlayerFixture.h"

using namespace player_test;
using engine::ComponentHooks;

namespace {

struct GuideLine : PlayerFixture {
  engine::SceneObject* line = nullptr;
  Utilities::LineMeshCollider* collider = nullptr;
  std::shared_ptr<engine::render::Material> material;
  engine::render::LineRenderer* alt = nullptr;

  void build() {
    material = std::make_shared<engine::render::Material>("Lines");
    alt = &r.createObject("AltLine").addComponent<engine::render::LineRenderer>();
    line = &volume<engine::render::LineRenderer>("GuideLine", {0, 0, 30}, {3, 2, 40});
    auto* renderer = line->getComponent<engine::render::LineRenderer>();
    renderer->points = {{0, 0, 10}, {0, 0, 30}, {0, 0, 50}};
    renderer->material = material;
    collider = &line->addComponent<Utilities::LineMeshCollider>();
    collider->altLine = alt;
    // The points, the material and the second line are all in place before this frame, in which
    // the collider starts and copies the points across.
    frames(1);
  }
  int isOn() const { return material->getInt(engine::render::propertyId("_isOn")); }
};

}  // namespace

TEST_F(GuideLine, LightsUpOnceWhileThePlayerRidesAndReportsLeaving) {
  build();
  EXPECT_EQ(alt->points.size(), 3u) << "the second line gets the same points";
  auto& craftCollider = *craft->getComponent<engine::Collider>();
  // Stay is reported on each physics step, so repeating it shows that only the first one raises
  // the event.
  for (int step = 0; step < 3; ++step) ComponentHooks::triggerStay(*collider, craftCollider);
  EXPECT_EQ(events.count("ONPlayerOnGuideLine"), 1) << "once per stay on the line";
  EXPECT_EQ(isOn(), 1);
  ComponentHooks::triggerExit(*collider, craftCollider);
  EXPECT_EQ(events.count("ONPlayerOnGuideLine"), 2);
  // Entering and leaving raise the same event, told apart by the payload: false means the craft
  // has left.
  EXPECT_EQ(std::get<bool>(events.entries.back().payload), false);
  EXPECT_EQ(isOn(), 0);

  auto& rival = r.createObject("Opponent");
  // A collider that does not belong to the player's craft must neither light the line nor report
  // that it was left.
  auto& rivalCollider = rival.addComponent<engine::BoxCollider>();
  ComponentHooks::triggerStay(*collider, rivalCollider);
  ComponentHooks::triggerExit(*collider, rivalCollider);
  EXPECT_EQ(events.count("ONPlayerOnGuideLine"), 2) << "others change nothing";
}

TEST_F(GuideLine, TheCraftDrivingOntoTheLineIsFoundByThePhysics) {
  build();
  craft->transform().setPosition({0, 0.25f, 20});  // inside the volume
  frames(3);
  EXPECT_EQ(events.count("ONPlayerOnGuideLine"), 1) << "found before the race starts";
  // 40 units to the side is clear of the volume, so the second event is the one for leaving.
  craft->transform().setPosition({40, 0.25f, 20});
  frames(3);
  EXPECT_EQ(events.count("ONPlayerOnGuideLine"), 2);
}

TEST_F(GuideLine, TheHandPointLineFollowsBothEndsOnceAnnounced) {
  auto& hand = r.createObject("Hand");
  hand.transform().setPosition({1, 2, 3});
  hand.addComponent<Utilities::HandPointSender>();
  auto& anchor = r.createObject("Anchor");
  auto& lineRenderer = anchor.addComponent<engine::render::LineRenderer>();
  // Points unlike the position of the hand, so it shows whether the line still has those of the
  // scene or has begun to follow.
  lineRenderer.points = {{9, 9, 9}, {8, 8, 8}};
  anchor.addComponent<Utilities::LinePositionSetter>();
  frames(2);
  EXPECT_EQ(lineRenderer.points[0], glm::vec3(9, 9, 9)) << "scene points until announced";
  frames(4);  // 0.05 s after start-up
  ASSERT_EQ(lineRenderer.points.size(), 2u);
  EXPECT_EQ(lineRenderer.points[1], glm::vec3(1, 2, 3));
  hand.transform().setPosition({4, 5, 6});
  frames(1);
  EXPECT_EQ(lineRenderer.points[1], glm::vec3(4, 5, 6));
}

TEST_F(GuideLine, ATapAreaReportsItsIndexUntilTheLevelEnds) {
  auto& tap = r.createObject("Tap");
  auto& button = tap.addComponent<engine::ui::Button>();
  // The index is set before the first frame and must come back unchanged as the payload of the tap
  // event.
  tap.addComponent<TouchInput>().index = 3;
  frames(1);
  button.click();
  ASSERT_EQ(events.count("ONScreenTap"), 1);
  EXPECT_EQ(std::get<int>(events.entries.back().payload), 3);
  Managers::EventManager::Instance()->OnONLevelEnd(true);
  EXPECT_FALSE(tap.activeSelf());
  // The button itself can still be clicked; what the end of the level removed is the listener that
  // turned a click into an event.
  button.click();
  EXPECT_EQ(events.count("ONScreenTap"), 1) << "its listener is gone";
}
