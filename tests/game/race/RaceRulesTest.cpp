/*
 * Checks the race rules: when a lap, checkpoint, canister, obstacle or turn sign takes effect, and
 * how racers are ranked. The Rules tests call the trigger hooks directly instead of driving the
 * craft into volumes, then read the events the fixture logged. The player's record links the
 * parts: entering checkpoints raises its count, the lap line reads that count, and the standings
 * rank by it until a finish time takes over. Timed behaviour is measured from start(), after one
 * frame has let the new components run. The Standings tests need no runtime and work on bare
 * records and text.
 */
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "game/race/LapTrigger.h"
#include "game/race/NitrousOxide.h"
#include "game/race/NosMaster.h"
#include "game/race/Obstacle.h"
#include "game/race/TurnSignTrigger.h"
#include "tests/game/player/PlayerFixture.h"

using namespace player_test;
using engine::ComponentHooks;

namespace {

// Adds the two kinds of visitor a trigger can meet: the player's craft and an opponent.
struct Rules : PlayerFixture {
  engine::Collider& craftCollider() { return *craft->getComponent<engine::Collider>(); }
  // Creates a new opponent with its own collider on each call, so a caller that needs the same one
  // twice must keep the reference.
  engine::SceneObject& other() {
    auto& o = r.createObject("Opponent");
    o.addComponent<engine::BoxCollider>();
    return o;
  }
};

}  // namespace

// Each 2 s limit is bracketed by a check at 1.9 s and another at 2.1 s. The crossing refused at
// 1.9 s does not restart the blind time, or the one 0.2 s later would be refused too.
TEST_F(Rules, TheLapLineArmsTwoSecondsAfterTheStartAndIsBlindForTwoSeconds) {
  auto& line = volume<Utilities::LapTrigger>("LapLine", {0, 0, 100}, {30, 4, 1});
  auto* box = line.getComponent<engine::BoxCollider>();
  box->setEnabled(false);  // disabled at load, as the course builder leaves it
  auto* lap = line.getComponent<Utilities::LapTrigger>();
  frames(1);
  start();
  seconds(1.9);
  EXPECT_FALSE(box->enabled());
  seconds(0.2);
  EXPECT_TRUE(box->enabled()) << "armed by the delayed call";

  ComponentHooks::triggerEnter(*lap, craftCollider());
  ComponentHooks::triggerEnter(*lap, craftCollider());  // a second collider, same crossing
  EXPECT_EQ(events.count("ONLapPointPassed"), 1);
  seconds(1.9);
  ComponentHooks::triggerEnter(*lap, craftCollider());
  EXPECT_EQ(events.count("ONLapPointPassed"), 1) << "blind for 2 s";
  seconds(0.2);
  ComponentHooks::triggerEnter(*lap, craftCollider());
  EXPECT_EQ(events.count("ONLapPointPassed"), 2);

  auto& rival = other();
  // Waits out the blind time first, so the refusal that follows is due to who crosses and not to
  // when.
  seconds(2.1);
  ComponentHooks::triggerEnter(*lap, *rival.getComponent<engine::Collider>());
  EXPECT_EQ(events.count("ONLapPointPassed"), 2) << "opponents do not count here";
}

// Each row: the craft passes `checkpoints` checkpoints, then meets the armed line heading
// `yaw` degrees off the course; a 12-checkpoint lap needs 9 of them.
struct CrossingCase {
  const char* name;
  int checkpoints;
  float yaw;
  bool counts;
};

// The rows bracket both limits: 8 checkpoints are too few and 9 are enough, 60 degrees off the
// course passes and 90 does not. Either condition failing is enough to refuse the crossing.
TEST_F(Rules, ACrossingCountsOnlyForwardAndAfterMostOfTheLap) {
  const CrossingCase cases[] = {
      {"a whole lap, forward", 12, 0.0f, true},
      {"three quarters of a lap", 9, 0.0f, true},
      {"turned round after a few checkpoints", 3, 180.0f, false},
      {"a whole lap but crossing backwards", 12, 180.0f, false},
      {"sideways along the line", 12, 90.0f, false},
      {"slanting forward", 12, 60.0f, true},
      {"forward too soon", 8, 0.0f, false},
  };
  for (const CrossingCase& c : cases) {
    // Each row gets a fresh line, since a line that has counted a lap stays blind for 2 s and
    // remembers the checkpoint count it saw.
    auto& line =
        volume<Utilities::LapTrigger>(std::string("LapLine ") + c.name, {0, 0, 100}, {30, 4, 1});
    auto* lap = line.getComponent<Utilities::LapTrigger>();
    lap->lapCheckpointCount = 12;
    frames(1);
    // The event log runs on through all rows, so each row is judged by the difference.
    const int before = events.count("ONLapPointPassed");
    record.checkPointCount = c.checkpoints;
    craft->transform().setRotation(engine::math::fromEuler(0.0f, c.yaw, 0.0f));
    ComponentHooks::triggerEnter(*lap, craftCollider());
    EXPECT_EQ(events.count("ONLapPointPassed") - before, c.counts ? 1 : 0) << c.name;
    r.destroy(line);
    frames(1);
  }
}

// The line measures progress from the count at the last lap it accepted. That lap was at 13, so 17
// gives 4 and is refused, while 22 gives 9 and passes. A refused crossing moves neither the base
// nor the blind time: measured from 17 the last one would have only 5, and it comes with no wait
// in between.
TEST_F(Rules, EachLapNeedsItsOwnRoundOfCheckpoints) {
  auto& line = volume<Utilities::LapTrigger>("LapLine", {0, 0, 100}, {30, 4, 1});
  auto* lap = line.getComponent<Utilities::LapTrigger>();
  lap->lapCheckpointCount = 12;
  frames(1);
  record.checkPointCount = 13;  // the line's own checkpoint at the start, then a lap
  ComponentHooks::triggerEnter(*lap, craftCollider());
  EXPECT_EQ(events.count("ONLapPointPassed"), 1);
  seconds(2.5);
  record.checkPointCount += 4;  // back and forth near the line
  ComponentHooks::triggerEnter(*lap, craftCollider());
  EXPECT_EQ(events.count("ONLapPointPassed"), 1) << "4 of 12 since the last lap";
  record.checkPointCount += 5;
  ComponentHooks::triggerEnter(*lap, craftCollider());
  EXPECT_EQ(events.count("ONLapPointPassed"), 2) << "9 of 12 since the last lap";
}

// Canister 0 moves through spots 0, 1, 2 and back to 0, and canister 1 through spots 3, 4, 5. The
// test takes them strictly in turn, 0, 1, 0, 1, 0, letting each return before the next is taken.
TEST_F(Rules, CanistersComeBackAtTheirNextSpotsAlternately) {
  auto& master = r.createObject("NosMaster");
  const glm::vec3 spots[6] = {{0, 0, 10}, {0, 0, 20}, {0, 0, 30},
                              {5, 0, 15}, {5, 0, 25}, {5, 0, 35}};
  // The spots are created before the canisters so that they become children 0 to 5 of the master,
  // which places canisters by child index.
  for (int i = 0; i < 6; ++i)
    r.createObject("Spot" + std::to_string(i), &master).transform().setPosition(spots[i]);
  engine::SceneObject* cans[2];
  for (int i = 0; i < 2; ++i) {
    auto& c = r.createObject("Canister" + std::to_string(i), &master);
    // Spot 0 for the first canister and spot 3 for the second, the start of each one's own group
    // of three.
    c.transform().setPosition(spots[i * 3]);
    c.addComponent<engine::BoxCollider>().setTrigger(true);
    c.addComponent<Utilities::NitrousOxide>();
    cans[i] = &c;
  }
  // Added last, when the spots and canisters it works with are already its children.
  master.addComponent<Utilities::NosMaster>();
  frames(1);
  start();
  frames(10);

  // Plays both sides of one pickup: the canister is told of the craft, then the player is told of
  // the canister.
  auto take = [&](int i) {
    ComponentHooks::triggerEnter(*cans[i]->getComponent<Utilities::NitrousOxide>(),
                                 craftCollider());
    ComponentHooks::triggerEnter(*player, *cans[i]->getComponent<engine::Collider>());
  };
  take(0);
  // Together with the next wait this makes 2.15 s, enough for the canister to hide and return. The
  // later takes wait 2.2 s for the same reason.
  seconds(0.15);
  EXPECT_FALSE(cans[0]->activeSelf()) << "hidden 0.1 s after the pickup";
  seconds(2.0);
  EXPECT_TRUE(cans[0]->activeSelf());
  EXPECT_EQ(cans[0]->transform().position(), spots[1]) << "back at child 1";
  take(1);
  seconds(2.2);
  EXPECT_EQ(cans[1]->transform().position(), spots[4]) << "then the second at child 4";
  take(0);
  seconds(2.2);
  EXPECT_EQ(cans[0]->transform().position(), spots[2]);
  take(1);
  seconds(2.2);
  take(0);
  seconds(2.2);
  EXPECT_EQ(cans[0]->transform().position(), spots[0]) << "the spots wrap";
}

// The opponent goes first, to show that its entry neither raises the event nor uses up the
// obstacle. Of the player's two entries only the first counts. The payload is the buoy's own
// position, (3, 0, 30), and the buoy is switched off afterwards.
TEST_F(Rules, AnObstacleActsOnceAndOnlyOnThePlayer) {
  auto& buoy = volume<Utilities::Obstacle>("Buoy", {3, 0, 30});
  auto* obstacle = buoy.getComponent<Utilities::Obstacle>();
  auto& rival = other();
  ComponentHooks::triggerEnter(*obstacle, *rival.getComponent<engine::Collider>());
  EXPECT_EQ(events.count("ONPlayerHitObstacle"), 0);
  ComponentHooks::triggerEnter(*obstacle, craftCollider());
  ComponentHooks::triggerEnter(*obstacle, craftCollider());
  ASSERT_EQ(events.count("ONPlayerHitObstacle"), 1);
  EXPECT_EQ(std::get<glm::vec3>(events.entries.back().payload), glm::vec3(3, 0, 30));
  EXPECT_FALSE(buoy.activeSelf());
}

// Unlike an obstacle, a sign stays live, so two entries by the player give two events. The
// opponent's entry adds none, which leaves the player's second event as the last in the log.
TEST_F(Rules, ATurnSignAnnouncesEveryEntryOfThePlayer) {
  auto& sign = volume<UI::TurnSignTrigger>("Sign", {0, 0, 50});
  auto* trigger = sign.getComponent<UI::TurnSignTrigger>();
  trigger->direction = SignDirection::Right;
  ComponentHooks::triggerEnter(*trigger, craftCollider());
  ComponentHooks::triggerEnter(*trigger, craftCollider());
  ComponentHooks::triggerEnter(*trigger, *other().getComponent<engine::Collider>());
  ASSERT_EQ(events.count("ONShowTurnSign"), 2);
  EXPECT_EQ(std::get<SignDirection>(events.entries.back().payload), SignDirection::Right);
}

#include "game/race/PositioningMaster.h"

// Positions are handed out from the back of the list, where the highest count ends up. On equal
// counts the later entry stays ahead, so b leads player at 7 each. One more checkpoint, 8 against
// 7, is what it takes to swap them.
TEST(Standings, RankingIsStableOnEqualCounts) {
  using Positioning::PositionTrackerSO;
  PositionTrackerSO player, a, b, c, d;
  player.checkPointCount = 7;
  a.checkPointCount = 5;
  b.checkPointCount = 7;
  c.checkPointCount = 2;
  d.checkPointCount = 5;
  // Already in rising order, 2, 5, 5, 7, 7, so a stable sort has to leave it exactly as it is.
  std::vector<PositionTrackerSO*> order = {&c, &a, &d, &player, &b};
  Positioning::PositioningMaster::CheckRacePositions(order);
  EXPECT_EQ(order, (std::vector<PositionTrackerSO*>{&c, &a, &d, &player, &b}));
  EXPECT_EQ(c.currentPosition, 5);
  EXPECT_EQ(a.currentPosition, 4);
  EXPECT_EQ(d.currentPosition, 3);
  EXPECT_EQ(player.currentPosition, 2) << "no overtaking on equal counts";
  EXPECT_EQ(b.currentPosition, 1);

  player.checkPointCount = 8;
  Positioning::PositioningMaster::CheckRacePositions(order);
  EXPECT_EQ(player.currentPosition, 1);
  EXPECT_EQ(b.currentPosition, 2);

  // All zero at a level's start: the last entry leads.
  for (auto* r : order) r->checkPointCount = 0;
  std::vector<PositionTrackerSO*> fresh = {&player, &a, &b, &c, &d};
  Positioning::PositioningMaster::CheckRacePositions(fresh);
  EXPECT_EQ(d.currentPosition, 1);
  EXPECT_EQ(player.currentPosition, 5);
}

#include "game/race/PositionCheckpoint.h"
#include "game/race/RaceTimes.h"

// Each row: the checkpoints (by their place in a 4-checkpoint lap) the craft enters in turn,
// and the progress that counts.
struct EntryCase {
  const char* name;
  std::vector<int> entries;
  int counted;
};

// The next checkpoint due is the count modulo 4, and entering another one changes nothing. In the
// row 0, 2, 3, 1, 2 the count goes 1, 1, 1, 2, 3: checkpoints 2 and 3 are ignored until 1 has been
// passed.
TEST_F(Rules, ACheckpointCountsOnlyAsTheCraftsNextOneInCourseOrder) {
  const EntryCase cases[] = {
      {"round a lap and over the line again", {0, 1, 2, 3, 0}, 5},
      {"the same checkpoint again and again", {0, 1, 1, 1, 1}, 2},
      {"weaving back and forth over two", {0, 1, 0, 1, 0, 1}, 2},
      {"a U-turn and back", {0, 1, 2, 1, 0, 1, 2, 3}, 4},
      {"circling by the start", {0, 0, 0, 0}, 1},
      {"one missed: nothing counts until it is passed", {0, 2, 3, 1, 2}, 3},
      {"the wrong way round from the start", {3, 2, 1}, 0},
  };
  std::vector<engine::SceneObject*> checkpoints;
  for (int i = 0; i < 4; ++i) {
    auto& o = volume<PositionCheckpoint>("Checkpoint" + std::to_string(i), {0, 0, 20.0f * i});
    o.getComponent<PositionCheckpoint>()->order = i;
    o.getComponent<PositionCheckpoint>()->lapCheckpointCount = 4;
    checkpoints.push_back(&o);
  }
  frames(1);
  for (const EntryCase& c : cases) {
    // Zeroing the count is all a row needs to begin again at checkpoint 0, so the same four
    // checkpoints serve for all rows.
    record.checkPointCount = 0;
    for (int entry : c.entries)
      ComponentHooks::triggerEnter(*player,
                                   *checkpoints[static_cast<size_t>(entry)]->getComponent<engine::Collider>());
    EXPECT_EQ(record.checkPointCount, c.counted) << c.name;
  }
}

namespace {

struct Racer {
  const char* name;
  int checkpoints;
  float finishTime;  // < 0: still racing
};

// Ranks the field and returns the names, leader first, separated by spaces. A position given twice
// or left out shows up as a wrong string instead of passing unnoticed.
std::string ranking(std::vector<Racer> field) {
  // Sized once and never grown, because order keeps pointers into it.
  std::vector<Positioning::PositionTrackerSO> records(field.size());
  std::vector<Positioning::PositionTrackerSO*> order;
  for (size_t i = 0; i < field.size(); ++i) {
    records[i].racerName = field[i].name;
    records[i].checkPointCount = field[i].checkpoints;
    records[i].finishTime = field[i].finishTime;
    order.push_back(&records[i]);
  }
  Positioning::PositioningMaster::CheckRacePositions(order);
  std::string out;
  for (int position = 1; position <= static_cast<int>(records.size()); ++position)
    for (const auto& r : records)
      if (r.currentPosition == position) out += (out.empty() ? "" : " ") + r.racerName;
  return out;
}

}  // namespace

// Any finish time beats still racing, so 61 checkpoints with a finish rank ahead of 139 without.
// Among finishers the earlier time wins whatever the count: 79.5, 80 and 81 s rank in that order
// with 60, 61 and 62 checkpoints.
TEST(Standings, FinishersRankAheadOfTheFieldInTheOrderTheyFinished) {
  struct Case {
    const char* name;
    std::vector<Racer> field;  // in the array's order: later entries win ties
    const char* expected;      // leader first
  } const cases[] = {
      {"nobody has finished: progress decides",
       {{"You", 40, -1}, {"Jojo", 45, -1}, {"Kai", 30, -1}},
       "Jojo You Kai"},
      {"a finisher beats more checkpoints still racing",
       {{"You", 139, -1}, {"Jojo", 61, 93.0f}, {"Kai", 61, 95.5f}},
       "Jojo Kai You"},
      {"finishers by their finish, not their count",
       {{"You", 61, 80.0f}, {"Jojo", 62, 81.0f}, {"Kai", 60, 79.5f}},
       "Kai You Jojo"},
      {"the player's finish after two rivals is third",
       {{"Mika", 55, -1}, {"You", 61, 90.0f}, {"Jojo", 61, 88.0f}, {"Lulu", 61, 85.0f}},
       "Lulu Jojo You Mika"},
  };
  for (const Case& c : cases) EXPECT_EQ(ranking(c.field), c.expected) << c.name;
}

// The race time cuts off its hundredths: 83.456 s is 1 min 23 s and 45, not 46. A gap shows
// minutes only when it has them, so 145.2 - 80 = 65.2 s reads +1:05.20. Since 145.2f is stored
// slightly low, plain truncation would give 05.19 there. The winner's own gap, or a missing time
// on either side, gives an empty text.
TEST(Standings, TimesAndGapsReadAsTheStopwatchDoes) {
  EXPECT_EQ(Positioning::RaceTimeText(std::nullopt), "--");
  EXPECT_EQ(Positioning::RaceTimeText(83.456f), "01:23:45");
  struct Gap {
    std::optional<float> seconds, winner;
    const char* text;
  } const gaps[] = {
      {80.0f, 80.0f, ""},          {80.65f, 80.0f, "+0.65"},     {92.3f, 80.0f, "+12.30"},
      {145.2f, 80.0f, "+1:05.20"}, {std::nullopt, 80.0f, ""},    {80.0f, std::nullopt, ""},
  };
  for (const Gap& g : gaps) EXPECT_EQ(Positioning::GapText(g.seconds, g.winner), g.text);
}

// The standings freeze with the player's finish: it ranks behind the rival that finished
// first and ahead of one still on the course with more checkpoints, and a rival finishing
// afterwards changes nothing.
TEST_F(Rules, AtTheFinishThePlayerRanksByItsFinishAndTheStandingsStand) {
  Positioning::PositionTrackerSO early, late;
  early.racerName = "Early";
  late.racerName = "Late";
  auto& standings = r.createObject("Standings");
  auto& master = standings.addComponent<Positioning::PositioningMaster>();
  // The rivals are bare records with no craft behind them, so their counts and finish times change
  // only where the test writes them.
  master.racePositionTrackers = {&record, &late, &early};
  frames(1);
  start();
  seconds(30.0);
  early.checkPointCount = 61;
  early.finishTime = 28.0f;
  late.checkPointCount = 70;  // however it got them, it is still racing
  record.checkPointCount = 61;
  // Raising the race end is what stamps the player's finish time, about 30 s after start(). That
  // places it behind the 28 s already written for Early, and ahead of Late, which has no finish
  // yet despite its 70 checkpoints.
  Managers::EventManager::Instance()->OnONRaceEnded();  // the player's finish
  frames(1);
  EXPECT_NEAR(record.finishTime, 30.0f, 0.05f) << "race time from GO";
  EXPECT_EQ(early.currentPosition, 1);
  EXPECT_EQ(record.currentPosition, 2);
  EXPECT_EQ(late.currentPosition, 3);
  late.finishTime = 31.0f;
  late.checkPointCount = 71;
  seconds(1.0);
  EXPECT_EQ(record.currentPosition, 2) << "frozen at the finish";
  EXPECT_EQ(late.currentPosition, 3);
}
