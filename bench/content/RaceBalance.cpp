// race_balance: how the races come out, for tuning the level files. Runs seeded headless
// races in-process with a pilot and prints, per course, the player's finishing places, how
// often the lead changed hands during a race (the leader ten seconds after GO onwards), the
// mean race time, the furthest any craft got past a wall (negative: always inside), and in
// how many races every racer finished both laps (the race runs on after the player's finish).
//
//   race_balance [good|poor|random] [seeds] [first seed] [level]
//   defaults: good 20 1, every race level
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "content/AudioAssets.h"
#include "content/BuildList.h"
#include "content/autopilot/Autopilot.h"
#include "content/course/CourseLayout.h"
#include "content/course/LevelLoader.h"
#include "content/scenes/RaceLevel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/opponents/OpponentMovement.h"
#include "game/opponents/OpponentPositionTrack.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/PositionTrackerSO.h"
#include "game/race/PositioningMaster.h"

namespace {

struct RaceOutcome {
  int place = 0;  // 0: no finish within the cap
  int leadChanges = 0;
  double raceTime = 0.0;     // [Units: s] GO to the finish
  float wallExcess = -1e9f;  // [Units: m] furthest any craft got past a wall
  bool everyoneFinished = false;
};

content::CentreLine courseOf(int scene) {
  content::LevelData level;
  std::string error;
  if (!content::loadLevel(content::assetDirectory() + "/levels/" + content::levelFileName(scene),
                          level, error))
    return {};
  return content::buildCourseLayout(level).centreLine;
}

RaceOutcome runRace(int scene, uint32_t seed) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr double kSettle = 10.0;  // [Units: s] after GO: the start's shuffle is not a lead
  constexpr double kCap = 600.0;    // [Units: s] of game time
  engine::seedGlobalRandom(seed);
  engine::Runtime r;
  content::registerBuildList(r.scenes());
  r.start(scene);
  RaceOutcome out;
  auto* player = r.findComponent<Player::PlayerMovementAlt>();
  auto* standings = r.findComponent<Positioning::PositioningMaster>();
  if (!player || !standings) return out;
  const content::CentreLine course = courseOf(scene);
  std::vector<engine::SceneObject*> crafts{&player->object()};
  std::vector<Opponents::OpponentMovement*> opponents;
  r.findComponents(opponents);
  for (auto* o : opponents) crafts.push_back(&o->object());
  auto watchWalls = [&] {
    for (engine::SceneObject* c : crafts) {
      const content::CourseProjection at = course.project(c->transform().position());
      out.wallExcess =
          std::max(out.wallExcess, std::abs(at.lateral) - 0.5f * course.at(at.distance).width);
    }
  };
  while (!player->canMove() && r.time().time < kCap) r.runFrame(kFrame);
  const double go = r.time().time;
  const Positioning::PositionTrackerSO* leader = nullptr;
  while (!player->raceEnded() && r.time().time < go + kCap) {
    r.runFrame(kFrame);
    if (!course.empty()) watchWalls();
    if (r.time().time < go + kSettle) continue;
    for (const auto* record : standings->racePositionTrackers)
      if (record->currentPosition == 1) {
        if (leader && record != leader) ++out.leadChanges;
        leader = record;
      }
  }
  if (player->raceEnded()) {
    out.place = player->positionTracker->currentPosition;
    out.raceTime = r.time().time - go;
  }
  // The rivals race on behind the player, with the end screen's button left alone; handles,
  // in case something else loads a scene.
  if (auto* pilot = r.findComponent<content::Autopilot>()) pilot->setEnabled(false);
  std::vector<Opponents::OpponentPositionTrack*> found;
  r.findComponents(found);
  std::vector<engine::Handle<Opponents::OpponentPositionTrack>> tracks(found.begin(), found.end());
  auto finished = [&] {
    for (const auto& t : tracks)
      if (!t.get() || !t.get()->raceEnded()) return false;
    return true;
  };
  if (!player->raceEnded()) return out;
  while (!finished() && r.time().time < go + kCap) {
    r.runFrame(kFrame);
    for (const auto& t : tracks)
      if (!t.get()) {
        std::printf("  the scene changed before every rival finished: seed %u\n", seed);
        return out;
      }
  }
  out.everyoneFinished = finished();
  for (const auto& t : tracks)
    if (!t.get()->raceEnded()) {
      const glm::vec3 at = t.get()->transform().position();
      const auto* record = t.get()->positionTracker;
      std::printf("  seed %u: %s did not finish, at (%.1f, %.1f) after %d checkpoints\n", seed,
                  record ? record->racerName.c_str() : "?", at.x, at.z,
                  record ? record->checkPointCount : -1);
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0);
  const std::string pilot = argc > 1 ? argv[1] : "good";
  const int seeds = argc > 2 ? std::atoi(argv[2]) : 20;
  const int first = argc > 3 ? std::atoi(argv[3]) : 1;
  const int only = argc > 4 ? std::atoi(argv[4]) : 0;
  const std::map<std::string, content::PilotSkill> skills{{"good", content::PilotSkill::Good},
                                                          {"poor", content::PilotSkill::Poor},
                                                          {"random", content::PilotSkill::Random}};
  if (!skills.count(pilot) || seeds < 1 || (only != 0 && (only < 2 || only > 4))) {
    std::fprintf(stderr,
                 "usage: race_balance [good|poor|random] [seeds] [first seed] [level 2-4]\n");
    return 2;
  }
  content::setAutopilot(skills.at(pilot));
  std::printf("pilot %s, seeds %d to %d\n", pilot.c_str(), first, first + seeds - 1);
  std::printf(
      "level  1st 2nd 3rd 4th 5th  unfinished  top3  races with a lead change  mean time  "
      "past a wall  all finished\n");
  for (int scene = 2; scene <= 4; ++scene) {
    if (only && scene != only) continue;
    int places[6] = {};
    int changed = 0;
    double time = 0.0;
    float excess = -1e9f;
    int allFinished = 0;
    for (int s = first; s < first + seeds; ++s) {
      const RaceOutcome o = runRace(scene, static_cast<uint32_t>(s));
      ++places[o.place >= 0 && o.place <= 5 ? o.place : 0];
      changed += o.leadChanges > 0;
      time += o.raceTime;
      excess = std::max(excess, o.wallExcess);
      allFinished += o.everyoneFinished;
      if (!o.place)
        std::printf("  unfinished: level %d seed %d\n", scene, s);
      else if (!o.everyoneFinished)
        std::printf("  a rival unfinished: level %d seed %d\n", scene, s);
    }
    const int finished = seeds - places[0];
    std::printf("%5d  %3d %3d %3d %3d %3d  %10d  %4d  %24d  %7.1f s  %9.2f m  %12d\n", scene,
                places[1], places[2], places[3], places[4], places[5], places[0],
                places[1] + places[2] + places[3], changed, finished ? time / finished : 0.0,
                excess, allFinished);
  }
  return 0;
}
