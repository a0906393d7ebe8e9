/*
 * Drives opponent craft over small navigation meshes baked in the test and checks path following,
 * recovery when stuck, nitro bursts, model lean, the reaction to a kick, catching up and lap
 * counting. Tests on the Race fixture call spawn, which builds a craft with its waypoints and runs
 * one frame, and then go, which raises the level start. That order matters, because the craft
 * subscribes to the event in its first frame. CatchUp extends Race with a position track and two
 * position records, and hands trigger entries to the track directly instead of steering the craft
 * through volumes.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationService.h"
#include "game/core/EventManager.h"
#include "game/opponents/OpponentMovement.h"
#include "tests/support/Recorder.h"

using engine::Runtime;
using Opponents::OpponentMovement;
using testing_support::runFrames;

namespace {

// Open water, 400 x 400 m, with a square island in the middle.
std::unique_ptr<engine::nav::NavMesh> sea() {
  // Two triangles make the water. The blocked square is 40 m on a side and centred on the origin,
  // so a straight line from (-60, 0) to (60, 0) runs into it.
  engine::nav::NavMeshInput in;
  in.vertices = {{-200, 0, -200}, {200, 0, -200}, {-200, 0, 200}, {200, 0, 200}};
  in.indices = {0, 2, 1, 1, 2, 3};
  in.blockedAreas.push_back({{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, -2.0f, 6.0f});
  std::string error;
  auto mesh = engine::nav::NavMesh::bake(in, {}, &error);
  // EXPECT rather than ASSERT, because a fatal gtest assertion can only stand in a function that
  // returns void.
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

struct Race : ::testing::Test {
  Runtime r;
  // A fixed seed makes the random draws repeat from run to run.
  engine::Random random{42};
  Positioning::PositionTrackerSO record;
  OpponentMovement* op = nullptr;
  // Grows with each spawn, and every new opponent is given the whole list. A test that spawns
  // twice has to destroy the old waypoints and clear the list in between.
  std::vector<engine::SceneObject*> waypoints;

  void SetUp() override {
    engine::nav::NavigationService::of(r).setMesh(sea());
    Managers::EventManager::Instance();
  }
  OpponentMovement& spawn(glm::vec3 at, std::vector<glm::vec3> loop) {
    for (auto p : loop) {
      auto& wp = r.createObject("wp");
      wp.transform().setPosition(p);
      waypoints.push_back(&wp);
    }
    auto& craft = r.createObject("opponent");
    craft.transform().setPosition(at);
    craft.addComponent<engine::nav::NavAgent>();
    // The order of these names is the child order. "JetSki" must stay at index 2, where the lean
    // test looks for the model.
    for (const char* c : {"a", "b", "JetSki", "Plate"}) r.createObject(c, &craft);
    op = &craft.addComponent<OpponentMovement>();
    for (auto* wp : waypoints) op->_wayPoints.push_back(wp);
    // The two speeds differ so that a test can tell cruising from the start phase by the active
    // speed alone. The fields are filled in before the first frame below runs.
    op->moveSpeed = 16.0f;
    op->startSpeed = 17.0f;
    op->positionTracker = &record;
    op->random = &random;
    runFrames(r, 1);  // starts: subscribes
    return *op;
  }
  // Call it after spawn, since a craft that has not had its first frame is not yet subscribed.
  void go() { Managers::EventManager::Instance()->OnONLevelStart(); }
};

}  // namespace

TEST_F(Race, TargetsLieWithinFourUnitsOfTheirWaypointAtItsHeightAndTheLoopWraps) {
  auto& o = spawn({-100, 0.25f, -100}, {{100, 0.25f, -100}, {100, 0.25f, 100}, {-100, 0.25f, 100}});
  go();
  std::vector<int> visited;
  for (int i = 0; i < 7; ++i) {
    // The target belongs to waypoint i, while currentWp already names the one after it. With three
    // waypoints, the third target is near waypoint 2 and currentWp reads 0, hence the expected
    // list starting 1, 2, 0.
    const glm::vec3 wp = waypoints[static_cast<size_t>((i) % 3)]->transform().position();
    const glm::vec3 target = o.curWpPos();
    // Distance is measured on the x/z plane only, and the small extra allows for float rounding at
    // the edge of the circle. Height is compared separately below.
    EXPECT_LE(glm::length(glm::vec2(target.x - wp.x, target.z - wp.z)), 4.0f + 1e-4f) << i;
    EXPECT_FLOAT_EQ(target.y, wp.y);
    // The loop below ends as soon as the index changes. Its limit of 20 frames keeps a craft that
    // never advances from hanging the test, and the repeated index then shows up in the final
    // comparison.
    visited.push_back(o.currentWp());
    // Reach the target: put the craft on each corner in turn and let the advance run.
    for (int f = 0; f < 20 && o.currentWp() == visited.back(); ++f) {
      o.transform().setPosition(o.pathPoints()[static_cast<size_t>(o.curPoint())]);
      runFrames(r, 1);
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1, 2, 0, 1})) << "next index after each draw";
}

TEST_F(Race, AnInvalidFirstPathIsTriedAgainAtTheNextStuckCheck) {
  // The only waypoint lies deep inside the island: the first path is invalid.
  auto& o = spawn({-100, 0.25f, -100}, {{0, 0.25f, 0}});
  go();
  EXPECT_FALSE(o.foundPath());
  EXPECT_TRUE(o.pathPoints().empty());
  const glm::vec3 start = o.transform().position();
  runFrames(r, 60);
  EXPECT_EQ(o.transform().position(), start) << "no corners: it stands still";

  // The island goes (a new mesh): the stuck check recalculates from where it stands.
  engine::nav::NavMeshInput open;
  // The same two triangles as in sea(), without the blocked square, so the waypoint at the origin
  // is now on open water.
  open.vertices = {{-200, 0, -200}, {200, 0, -200}, {-200, 0, 200}, {200, 0, 200}};
  open.indices = {0, 2, 1, 1, 2, 3};
  engine::nav::NavigationService::of(r).setMesh(engine::nav::NavMesh::bake(open));
  // Three seconds leave time for a stuck check to find the new path and for the craft to move off
  // along it.
  runFrames(r, 3 * 60);
  EXPECT_TRUE(o.foundPath());
  EXPECT_FALSE(o.pathPoints().empty());
  EXPECT_NE(o.transform().position(), start);
}

TEST_F(Race, CornersAdvanceWithinTenUnitsOnePerFrame) {
  // Around the island: the path has intermediate corners.
  auto& o = spawn({-60, 0.25f, 0}, {{60, 0.25f, 0}});
  go();
  // A path of at least three points has a corner between start and end, so there is something to
  // advance past.
  ASSERT_GE(o.pathPoints().size(), 3u);
  const int before = o.curPoint();
  // Half a unit from the current corner is well inside the ten unit reach. With the speed set to
  // zero below, the index changes because of this placement and not through travel.
  o.transform().setPosition(o.pathPoints()[static_cast<size_t>(before)] + glm::vec3(0, 0, 0.5f));
  o.setActiveSpeed(0.0f);
  runFrames(r, 1);
  EXPECT_EQ(o.curPoint(), before + 1) << "one corner per frame, even if the next is close too";
}

TEST_F(Race, ACornerBehindIsApproachedAtAQuarterOfTheSpeed) {
  auto& o = spawn({0, 0.25f, -100}, {{0, 0.25f, -180}});  // target behind (craft faces +z)
  go();
  // Fixes the speed the expected step is worked out from: 0.25 x 16 / 60 is about 0.067 m in one
  // frame. Full speed would give about 0.267 m, far outside the 0.02 tolerance.
  o.setActiveSpeed(16.0f);
  const glm::vec3 before = o.transform().position();
  runFrames(r, 1);
  const float moved = glm::distance(before, o.transform().position());
  EXPECT_NEAR(moved, 0.25f * 16.0f / 60.0f, 0.02f);
}

// The results can be compared exactly because 0, 0.5 and 1 have exact float values. Positions 0
// and 1 share a chance, and from third place on the tested chance is zero.
TEST_F(Race, NitroChanceByRacePosition) {
  struct Case {
    int position;
    float chance;
  } cases[] = {{0, 0.5f}, {1, 0.5f}, {2, 1.0f}, {3, 0.0f}, {5, 0.0f}};
  for (const Case& c : cases) EXPECT_EQ(OpponentMovement::NitroChance(c.position), c.chance);
}

TEST_F(Race, ARefusedBurstFreezesThatFrameAndSecondPlaceAlwaysBursts) {
  auto& o = spawn({-100, 0.25f, -100}, {{100, 0.25f, -100}});
  record.currentPosition = 4;  // never bursts unless the draw is exactly 0
  go();
  // Run to just before the first decision (5-10 s), then step frame by frame.
  bool sawFrozen = false;
  // Eleven seconds outlast the latest first decision at ten. The loop stops at the first frozen
  // frame, so the speed check after it looks at the moment of refusal.
  for (int f = 0; f < 11 * 60 && !sawFrozen; ++f) {
    const glm::vec3 before = o.transform().position();
    const float speed = o.activeSpeed();
    runFrames(r, 1);
    // Exact equality is meant here: the speed was above zero before the frame, yet no coordinate
    // changed during it.
    if (speed > 0.0f && o.transform().position() == before) sawFrozen = true;
  }
  EXPECT_TRUE(sawFrozen) << "the frame of a refused draw moves nothing";
  EXPECT_LE(o.activeSpeed(), 17.0f) << "no burst for fourth place";

  // The opponent holds a pointer to this record, so changing it in mid-race is enough for later
  // decisions to see second place.
  record.currentPosition = 2;
  float top = 0.0f;
  for (int f = 0; f < 11 * 60; ++f) {
    runFrames(r, 1);
    // Keeps the peak over the whole run, because a burst may be over by the last frame. The
    // expected 1.25 x 16 = 20 lies above the start speed of 17, so the start phase cannot pass for
    // a burst.
    top = std::max(top, o.activeSpeed());
  }
  EXPECT_NEAR(top, 1.25f * 16.0f, 0.2f) << "second place bursts at every decision";
}

TEST_F(Race, AStuckOpponentIsPutBackOnItsLastCorner) {
  auto& o = spawn({-60, 0.25f, 0}, {{60, 0.25f, 0}});
  go();
  ASSERT_GE(o.pathPoints().size(), 2u);
  o.setActiveSpeed(0.0f);
  // Hold the craft still away from its corner: at the second check it counts as stuck.
  o.transform().setPosition({-58, 0.25f, 5});
  // curPoint is the corner being approached, so the one before it is the last corner reached. It
  // is copied now because the path and the index may change during the run.
  const glm::vec3 lastCorner = o.pathPoints()[static_cast<size_t>(o.curPoint() - 1)];
  for (int f = 0; f < 4 * 60 + 2; ++f) {
    runFrames(r, 1);
    // Zeroed again after every frame, so that a speed change made by the update does not carry the
    // craft off by itself.
    o.setActiveSpeed(0.0f);
  }
  // The held spot is about 5.4 m from where the craft spawned (2 along x, 5 along z). At zero
  // speed only being put back can bring it this close to the corner.
  EXPECT_LT(glm::distance(o.transform().position(), lastCorner), 0.5f);
}

TEST_F(Race, APathThatStaysPartialStillLeadsOnToTheNextWaypoint) {
  // Two waters with a 40 m strip of land between: a waypoint in the pond can never be reached,
  // so every path to it ends on the near shore of the sea.
  engine::nav::NavMeshInput split;
  // The first four vertices are the sea, x from -200 to 0, and the last four the pond, x from 40
  // to 80. The triangles of one share no vertex with the other, so no path can cross.
  split.vertices = {{-200, 0, -200}, {0, 0, -200}, {-200, 0, 200}, {0, 0, 200},
                    {40, 0, -20},    {80, 0, -20}, {40, 0, 20},    {80, 0, 20}};
  split.indices = {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7};
  engine::nav::NavigationService::of(r).setMesh(engine::nav::NavMesh::bake(split));
  const glm::vec3 onTheSea{-100, 0.25f, 120};
  auto& o = spawn({-100, 0.25f, 0}, {{60, 0.25f, 0}, onTheSea});
  go();
  ASSERT_EQ(o.NavPath.status, engine::nav::PathStatus::Partial);
  ASSERT_GE(o.pathPoints().size(), 2u);
  // The sea ends at x = 0, so the last point of a partial path to x = 60 should lie there.
  EXPECT_NEAR(o.pathPoints().back().x, 0.0f, 2.0f) << "it heads for the shore nearest the pond";

  // The pond comes round again and again: each time the craft gets as near as the sea lets it
  // and goes on round its loop.
  int visits = 0;
  bool near = false;
  for (int f = 0; f < 60 * 60; ++f) {
    runFrames(r, 1);
    const glm::vec3 p = o.transform().position();
    const bool nowNear = glm::distance(p, onTheSea) < 10.0f;
    // Adds one only in the frame the craft comes within range, however long it stays. A second
    // visit therefore needs the craft to have left, headed for the pond and come back.
    visits += nowNear && !near;
    near = nowNear;
  }
  EXPECT_GE(visits, 2);
}

TEST_F(Race, TheModelLeansHeadingAlongXAndStaysLevelAlongZ) {
  struct Case {
    glm::vec3 target;
    float expectedRoll;  // degrees about the model's local z
    glm::vec3 start;
  } cases[] = {{{190, 0.25f, -100}, -12.4f, {-100, 0.25f, -100}},
               {{-190, 0.25f, -100}, 12.4f, {100, 0.25f, -100}},
               {{-100, 0.25f, 150}, 0.0f, {-100, 0.25f, -100}}};
  for (const Case& c : cases) {
    auto& o = spawn(c.start, {c.target});
    // Faces the craft along its course before the start, so the lean is measured on a steady
    // heading and not in a turn.
    o.transform().setRotation(engine::math::lookRotation(c.target - o.transform().position()));
    go();
    runFrames(r, 300);
    const glm::quat lean = o.object().child(2)->transform().localRotation();
    // For a turn about z alone the quaternion's z is the sine of half the angle, so the angle is
    // twice the arcsine. A roll of -12.4 degrees gives z = sin(-6.2 degrees), about -0.108.
    const float roll = glm::degrees(2.0f * std::asin(lean.z));
    EXPECT_NEAR(roll, c.expectedRoll, 0.5f) << c.target.x;
    r.destroy(o.object());
    for (auto* wp : waypoints) r.destroy(*wp);
    waypoints.clear();
    // Destroyed objects go at the end of a frame, so this one clears the old craft and waypoints
    // before the next case spawns.
    runFrames(r, 1);
  }
}

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RigConstraint.h"
#include "game/opponents/ChildAnimator.h"
#include "game/opponents/RigConstraint.h"

TEST(KickReaction, Timeline) {
  engine::Runtime r;
  engine::nav::NavMeshInput in;
  in.vertices = {{-300, 0, -300}, {300, 0, -300}, {-300, 0, 300}, {300, 0, 300}};
  in.indices = {0, 2, 1, 1, 2, 3};
  engine::nav::NavigationService::of(r).setMesh(engine::nav::NavMesh::bake(in));
  Managers::EventManager::Instance();
  engine::Random random(3);

  auto controller = std::make_shared<engine::anim::AnimatorController>();
  controller->addTrigger("Hit");
  auto clip = std::make_shared<engine::anim::AnimationClip>("still", 1.0f, true);
  // Both states play the same still clip, since the test reads only the name of the current state.
  const int riding = controller->addState("Riding", clip);
  const int hit = controller->addState("Hit", clip);
  controller->setDefaultState(riding);
  controller->addTransition(riding, hit, 0.0f).when("Hit");

  auto& wp = r.createObject("wp");
  wp.transform().setPosition({250, 0.25f, -250});
  OpponentMovement* o = nullptr;
  engine::anim::Animator* animator = nullptr;
  engine::anim::RigConstraint* rig = nullptr;
  {
    Runtime::BuildScope scene(r);  // the whole opponent exists before any of it runs
    auto& craft = r.createObject("opponent");
    craft.transform().setPosition({-250, 0.25f, -250});
    craft.transform().setRotation(engine::math::lookRotation({1, 0, 0}));
    craft.addComponent<engine::nav::NavAgent>();
    // The rider below is attached to child(2), so "JetSki" has to be the third child created.
    for (const char* c : {"a", "b", "JetSki"}) r.createObject(c, &craft);
    auto& rider = r.createObject("Rider", craft.child(2));
    animator = &rider.addComponent<engine::anim::Animator>(controller);
    rig = &rider.addComponent<engine::anim::RigConstraint>();
    rider.addComponent<Opponents::ChildAnimator>();
    rider.addComponent<Opponents::RigConstraint>();
    o = &craft.addComponent<OpponentMovement>();
    o->_wayPoints.push_back(&wp);
    o->moveSpeed = 18.0f;
    o->startSpeed = 20.0f;
    o->random = &random;
  }
  runFrames(r, 1);
  Managers::EventManager::Instance()->OnONLevelStart();
  runFrames(r, 60);
  // Fatal on failure, because the whole timeline below is measured from this speed. Start speed 20
  // and base speed 18 differ, so the return to base speed can be told from no change at all.
  ASSERT_FLOAT_EQ(o->activeSpeed(), 20.0f) << "start speed until the start slow-down";

  o->GetHit();
  EXPECT_TRUE(o->hasBeenKicked());
  std::vector<float> speed;  // one sample per frame from the kick
  std::vector<float> weight;
  std::vector<std::string> state;
  for (int f = 0; f < 200; ++f) {
    runFrames(r, 1);
    speed.push_back(o->activeSpeed());
    weight.push_back(rig->weight());
    state.emplace_back(animator->currentStateName());
  }
  // Sample n is taken after n + 1 frames, hence the minus one: 0.35 s is 21 frames and reads index
  // 20, the same sample as state[20]. Times must be at least one frame and at most 200 frames,
  // about 3.3 s.
  auto at = [](const std::vector<float>& v, double seconds) {
    return v[static_cast<size_t>(seconds * 60.0) - 1];
  };
  EXPECT_FLOAT_EQ(at(speed, 0.35), 20.0f) << "unchanged for 0.4 s";
  EXPECT_FLOAT_EQ(at(weight, 0.35), 1.0f);
  EXPECT_EQ(state[20], "Riding");
  // The crawl is 0.15 x 18 = 2.7, and the tolerance of 0.5 covers the unfinished step of the ramp.
  EXPECT_NEAR(at(speed, 0.6), 0.15f * 18.0f, 0.5f)
      << "crawling (the 0.1 s ramp stops a step short)";
  EXPECT_FLOAT_EQ(at(weight, 0.6), 0.0f) << "the rider lets go";
  EXPECT_EQ(state[40], "Hit");
  EXPECT_NEAR(at(speed, 1.9), 0.15f * 18.0f, 0.5f);
  // The second stage begins 0.4 s after the kick, so the grip returns at 1.9 s. Sampling at 2.0 s
  // leaves a few frames to spare.
  EXPECT_FLOAT_EQ(at(weight, 2.0), 1.0f) << "grip back 1.5 s after the second stage";
  EXPECT_NEAR(at(speed, 2.6), 18.0f, 0.1f) << "back at base speed";
  EXPECT_FALSE(o->hasBeenKicked());

  // The start slow-down was cancelled: the opponent never returns to its start speed.
  runFrames(r, 25 * 60);
  EXPECT_NEAR(o->activeSpeed(), 18.0f, 0.1f);
}

#include "engine/physics/BoxCollider.h"
#include "game/opponents/OpponentPositionTrack.h"
#include "game/race/LapTrigger.h"
#include "game/race/PositionCheckpoint.h"

namespace {

// record is the opponent's own progress and player the one it is compared with. Tests write to
// both directly to set up a lead.
struct CatchUp : Race {
  Positioning::PositionTrackerSO player;
  Opponents::OpponentPositionTrack* track = nullptr;
  void SetUp() override {
    Race::SetUp();
    auto& o = spawn({-150, 0.25f, -150}, {{150, 0.25f, -150}, {150, 0.25f, 150}});
    track = &o.object().addComponent<Opponents::OpponentPositionTrack>();
    track->positionTracker = &record;
    track->playerPositionTracker = &player;
    // Gives the newly added track its first frame before the level start is raised.
    runFrames(r, 1);
    go();
  }
  // At 60 frames a second 0.25 s is 15 frames, and the extra frame makes sure that the last check
  // has run despite rounding in the timer.
  void checks(int n = 1) { runFrames(r, 15 * n + 1); }  // a check every 0.25 s
  void enter(engine::SceneObject& volume) {
    // Calls the trigger hook without any overlap in the physics world, so a test can enter a
    // volume repeatedly and no race time passes. The volume must have a collider, because the
    // pointer is dereferenced.
    engine::ComponentHooks::triggerEnter(*track, *volume.getComponent<engine::Collider>());
  }
};

}  // namespace

TEST_F(CatchUp, ALeadOfSixDoublesTheSpeedAndOnlyALeadOfOneEndsIt) {
  // The steps depend on their order, as the mode carries over from one to the next. A lead of 5
  // leaves it off before the 6 and on after it.
  struct Step {
    int lead;
    bool catching;
  } steps[] = {{5, false}, {6, true}, {5, true}, {2, true}, {1, false}};
  runFrames(r, 25 * 60);  // past the start slow-down (17-22 s): cruising at moveSpeed
  for (const Step& s : steps) {
    player.checkPointCount = record.checkPointCount + s.lead;
    checks();
    EXPECT_EQ(track->catchingUpWithPlayer(), s.catching) << "lead " << s.lead;
    if (s.catching) {
      EXPECT_FLOAT_EQ(op->activeSpeed(), 2.0f * op->moveSpeed) << s.lead;
    }
  }
  EXPECT_TRUE(op->catchingUp()) << "the mode ends after the 2 s ramp";
  // 125 frames are just over 2 s, enough for the ramp back from twice moveSpeed to finish.
  runFrames(r, 125);
  EXPECT_FALSE(op->catchingUp());
  EXPECT_NEAR(op->activeSpeed(), op->moveSpeed, 0.05f);
}

TEST_F(CatchUp, CheckpointsAndTheSecondLapLineEntryEndTheOpponentsRace) {
  auto& cp = r.createObject("Checkpoint");
  cp.addComponent<engine::BoxCollider>().setTrigger(true);
  cp.addComponent<PositionCheckpoint>();
  cp.addComponent<Utilities::LapTrigger>();  // a lap line that is also a checkpoint
  // Each entry counts as a checkpoint and as a crossing of the line. The first gives one
  // checkpoint, the second gives two and ends the race, and the third changes nothing.
  enter(cp);
  EXPECT_EQ(record.checkPointCount, 1);
  EXPECT_FALSE(track->raceEnded());
  enter(cp);
  EXPECT_EQ(record.checkPointCount, 2);
  EXPECT_TRUE(track->raceEnded()) << "the second lap-line entry";
  enter(cp);
  EXPECT_EQ(record.checkPointCount, 2) << "nothing counts after the finish";
  runFrames(r, 100);
  EXPECT_FALSE(op->raceStarted()) << "slowed to a standstill";
}

// The rival's laps: the level's count, each only after most of a lap's checkpoints passed in
// course order; its finish time is recorded from GO.
TEST_F(CatchUp, TheRivalRacesTheLevelsLapsEachAfterMostOfALap) {
  constexpr int kLap = 4;  // checkpoints on a lap: 3 of them make a lap
  std::vector<engine::SceneObject*> checkpoints;
  for (int i = 0; i < kLap; ++i) {
    auto& cp = r.createObject("Checkpoint" + std::to_string(i));
    cp.addComponent<engine::BoxCollider>().setTrigger(true);
    auto& marker = cp.addComponent<PositionCheckpoint>();
    marker.order = i;
    // Every marker is told the size of the lap as well as its own place in it, and the lap line
    // below gets the same size.
    marker.lapCheckpointCount = kLap;
    checkpoints.push_back(&cp);
  }
  auto& line = r.createObject("LapLine");
  line.addComponent<engine::BoxCollider>().setTrigger(true);
  line.addComponent<Utilities::LapTrigger>().lapCheckpointCount = kLap;
  track->totalLapCount = 3;
  // One second of race time passes here. The entries below run no frames, so the finish is
  // recorded at about 1.0 s.
  runFrames(r, 60);
  auto lap = [&] {
    for (auto* cp : checkpoints) enter(*cp);
    enter(line);
  };
  enter(*checkpoints[0]);
  enter(line);  // back over the line at the start: no lap
  // lapCount is the lap being raced, not the laps done: it reads 1 before any lap is complete and
  // 2 after the first. One checkpoint of four is short of the three a lap needs.
  EXPECT_EQ(track->lapCount, 1);
  enter(*checkpoints[0]);  // re-entered: counts nothing
  EXPECT_EQ(record.checkPointCount, 1);
  // Starts at 1 because checkpoint 0 has already been counted for this lap.
  for (int i = 1; i < kLap; ++i) enter(*checkpoints[static_cast<size_t>(i)]);
  enter(line);
  EXPECT_EQ(track->lapCount, 2) << "a whole lap in order";
  lap();
  EXPECT_FALSE(track->raceEnded()) << "two laps of three";
  EXPECT_FALSE(record.finished());
  lap();
  EXPECT_TRUE(track->raceEnded()) << "the level's third lap";
  EXPECT_NEAR(record.finishTime, 1.0f, 0.05f) << "race time from GO";
}
