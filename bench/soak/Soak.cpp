// soak: many seeded headless races on random levels with every pilot (the course-following
// ones with a shaky hand too), each checked frame by frame (see content/soak/RaceSoak.h). Prints
// every failure with the command line that replays it, and a summary; exits 1 when any race failed.
//
//   soak [races] [seed]                        (defaults: 100 1)
//   soak replay LEVEL SEED good|poor|random [NOISE]   one race, as a failure line names it
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/soak/RaceSoak.h"

int replay(int argc, char** argv) {
  if (argc < 5) return 2;
  content::SoakRace race;
  race.scene = std::atoi(argv[2]);
  race.seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
  const std::string pilot = argv[4];
  race.pilot = pilot == "poor"     ? content::PilotSkill::Poor
               : pilot == "random" ? content::PilotSkill::Random
                                   : content::PilotSkill::Good;
  race.steeringNoise = argc > 5 ? std::strtof(argv[5], nullptr) : 0.0f;
  const content::SoakOutcome o = content::soakRace(race);
  std::printf("%s: place %d, race time %.1f s, %d bumps, deepest overlap %.3f m, %s\n",
              content::describe(race).c_str(), o.place, o.raceTime, o.bumps, o.hullOverlap,
              o.failures.empty() ? "held" : "FAILED");
  for (const std::string& line : o.failures) std::printf("  %s\n", line.c_str());
  return o.failures.empty() ? 0 : 1;
}

int main(int argc, char** argv) {
  setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0);
  if (argc > 1 && std::string(argv[1]) == "replay") return replay(argc, argv);
  const int races = argc > 1 ? std::atoi(argv[1]) : 100;
  const long seed = argc > 2 ? std::atol(argv[2]) : 1;
  if (races < 1 || seed < 0) {
    std::fprintf(stderr, "usage: soak [races >= 1] [seed >= 0]\n");
    return 2;
  }
  int failed = 0;
  long frames = 0;
  int places[6] = {};
  float deepest = 0.0f;
  long bumps = 0;
  for (const content::SoakRace& race : content::soakPlan(static_cast<uint32_t>(seed), races)) {
    const content::SoakOutcome o = content::soakRace(race);
    frames += o.frames;
    ++places[o.place >= 0 && o.place <= 5 ? o.place : 0];
    deepest = std::max(deepest, o.hullOverlap);
    bumps += o.bumps;
    if (o.failures.empty()) continue;
    ++failed;
    std::printf("FAILED %s\n", content::describe(race).c_str());
    for (const std::string& line : o.failures) std::printf("  %s\n", line.c_str());
  }
  std::printf("%d races, %d failed, %ld frames; player places 1st..5th: %d %d %d %d %d\n", races,
              failed, frames, places[1], places[2], places[3], places[4], places[5]);
  std::printf("hull contacts: %ld bumps, the deepest overlap in any frame %.3f m (at most %.3f)\n",
              bumps, deepest, content::kHullTolerance);
  return failed ? 1 : 0;
}
