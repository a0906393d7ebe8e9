// race_balance: how the races come out, for tuning the level files. Plays seeded headless
// races in-process with a pilot (the soak's race runner, content/soak) and prints, per course,
// the player's finishing places, how often the lead changed hands during a race (the leader
// ten seconds after GO onwards), the mean race time, the furthest any craft got past a wall
// (negative: always inside), and in how many races every racer finished both laps.
//
//   race_balance [good|poor|random] [seeds] [first seed] [level] [Easy|Normal|Hard]
//   defaults: good 20 1, every race level (0), Normal
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "content/AudioAssets.h"
#include "content/course/LevelLoader.h"
#include "content/soak/RaceSoak.h"

int main(int argc, char** argv) {
  setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0);
  const std::string pilot = argc > 1 ? argv[1] : "good";
  const int seeds = argc > 2 ? std::atoi(argv[2]) : 20;
  const int first = argc > 3 ? std::atoi(argv[3]) : 1;
  const int only = argc > 4 ? std::atoi(argv[4]) : 0;
  const auto difficulty = content::difficultyNamed(argc > 5 ? argv[5] : "Normal");
  const std::map<std::string, content::PilotSkill> skills{{"good", content::PilotSkill::Good},
                                                          {"poor", content::PilotSkill::Poor},
                                                          {"random", content::PilotSkill::Random}};
  // Every course in the asset folder, as the game's build list has them.
  const int firstScene = content::kFirstRaceBuildIndex;
  const size_t courses =
      content::findLevelFiles(content::assetDirectory() + "/levels").files.size();
  const int lastScene = firstScene + static_cast<int>(courses) - 1;
  if (!skills.count(pilot) || seeds < 1 || (only != 0 && (only < firstScene || only > lastScene)) ||
      !difficulty) {
    std::fprintf(stderr,
                 "usage: race_balance [good|poor|random] [seeds] [first seed] [level %d-%d, 0 all] "
                 "[Easy|Normal|Hard]\n",
                 firstScene, lastScene);
    return 2;
  }
  std::printf("pilot %s, seeds %d to %d, %s\n", pilot.c_str(), first, first + seeds - 1,
              std::string(content::difficultyName(*difficulty)).c_str());
  std::printf(
      "level  1st 2nd 3rd 4th 5th  unfinished  top3  races with a lead change  mean time  "
      "past a wall  all finished\n");
  for (int scene = firstScene; scene <= lastScene; ++scene) {
    if (only && scene != only) continue;
    int places[6] = {};
    int changed = 0;
    double time = 0.0;
    float excess = -1e9f;
    int allFinished = 0;
    for (int s = first; s < first + seeds; ++s) {
      content::SoakRace race;
      race.scene = scene;
      race.seed = static_cast<uint32_t>(s);
      race.pilot = skills.at(pilot);
      race.difficulty = *difficulty;
      const content::SoakOutcome o = content::soakRace(race);
      ++places[o.place >= 0 && o.place <= 5 ? o.place : 0];
      changed += o.leadChanges > 0;
      time += o.raceTime;
      excess = std::max(excess, o.wallExcess);
      allFinished += o.everyoneFinished;
      if (!o.place) std::printf("  unfinished: level %d seed %d\n", scene, s);
      for (const std::string& line : o.failures)
        std::printf("  level %d seed %d: %s\n", scene, s, line.c_str());
    }
    const int finished = seeds - places[0];
    std::printf("%5d  %3d %3d %3d %3d %3d  %10d  %4d  %24d  %7.1f s  %9.2f m  %12d\n", scene,
                places[1], places[2], places[3], places[4], places[5], places[0],
                places[1] + places[2] + places[3], changed, finished ? time / finished : 0.0,
                excess, allFinished);
  }
  return 0;
}
