// The minimap keeps the course's shape (one scale for both axes), centres it, puts north up,
// and moves each racer's dot with its craft.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/core/EventManager.h"
#include "game/ui/Minimap.h"

using UI::Minimap;

// The cases fix the scale as the smaller of side over width and side over depth, with points
// measured from the middle of the course. For the 400 by 100 course that is 160 / 400 = 0.4, so
// its top edge, 50 from the middle, lands at 20 and not at 80.
TEST(Minimap, OneScaleNorthUpCentred) {
  const glm::vec2 side(160.0f);
  struct Case {
    const char* name;
    glm::vec3 world;
    // lo and hi are the course's corners as (x, z); shown is the offset from the map's centre,
    // world z going up the map.
    glm::vec2 lo, hi, shown;
  } const cases[] = {
      {"the middle of the course", {50, 0, 50}, {0, 0}, {100, 100}, {0, 0}},
      {"its north-east corner", {100, 0, 100}, {0, 0}, {100, 100}, {80, 80}},
      {"north is up", {50, 0, 100}, {0, 0}, {100, 100}, {0, 80}},
      {"a wide course: the width fills, the depth keeps the same scale",
       {400, 0, 50}, {0, 0}, {400, 100}, {80, 0}},
      {"a wide course's top edge", {200, 0, 100}, {0, 0}, {400, 100}, {0, 20}},
      {"height plays no part", {50, 30, 50}, {0, 0}, {100, 100}, {0, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec2 p = Minimap::MapPoint(c.world, c.lo, c.hi, side);
    EXPECT_NEAR(p.x, c.shown.x, 1e-3f) << c.name;
    EXPECT_NEAR(p.y, c.shown.y, 1e-3f) << c.name;
  }
}

TEST(Minimap, EachDotFollowsItsRacerUntilTheFinish) {
  engine::Runtime r;
  r.createObject("EventManager").addComponent<Managers::EventManager>();
  auto& map = r.createObject("Minimap");
  auto& minimap = map.addComponent<Minimap>();
  minimap.group = &map.addComponent<engine::ui::CanvasGroup>();
  minimap.groundMin = {0, 0};
  minimap.groundMax = {100, 100};
  minimap.mapSize = {160, 160};
  auto& a = r.createObject("A");
  auto& b = r.createObject("B");
  auto& dotA = r.createObject("DotA", &map).addComponent<engine::ui::UiRect>();
  auto& dotB = r.createObject("DotB", &map).addComponent<engine::ui::UiRect>();
  // Racers and dots pair up by index, so the two lists must keep the same order.
  minimap.racers = {&a.transform(), &b.transform()};
  minimap.dots = {&dotA, &dotB};
  a.transform().setPosition({100, 0, 50});
  b.transform().setPosition({0, 0, 0});
  r.runFrame(1.0f / 60.0f);
  // The scale is 160 / 100 = 1.6: A is 50 east of the middle, giving 80, and level with it in z,
  // giving 0.
  EXPECT_EQ(dotA.anchoredPosition, glm::vec2(80, 0));
  EXPECT_EQ(dotB.anchoredPosition, glm::vec2(-80, -80));
  b.transform().setPosition({50, 0, 100});
  r.runFrame(1.0f / 60.0f);
  EXPECT_EQ(dotB.anchoredPosition, glm::vec2(0, 80));
  EXPECT_EQ(minimap.group->alpha, 1.0f);
  // No frame runs between the event and the check, so the map has to hide within the event call
  // itself.
  Managers::EventManager::Instance()->OnONRaceEnded();
  EXPECT_EQ(minimap.group->alpha, 0.0f) << "out of the end screens' way";
}
