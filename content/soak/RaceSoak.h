#pragma once
// The soak: seeded races played headless in-process, each checked frame by frame and at its
// end for what must hold in any race: every transform finite, every speed within what its
// racer can reach, the standings a permutation once ranked; one start, one finish and one
// result, the lap count reached, the result matching the place, the place one more than the
// rivals who finished first (and so on the end screen), every racer finishing, and no two hulls
// ever reaching into each other by more than kHullTolerance.
#include <cstdint>
#include <string>
#include <vector>

#include "content/autopilot/Autopilot.h"
#include "content/settings/Difficulty.h"

namespace content {

// [Units: m] the most two hulls may overlap in any frame.
inline constexpr float kHullTolerance = 0.03f;

struct SoakRace {
  int scene = 2;  // build index of a race level
  uint32_t seed = 1;
  PilotSkill pilot = PilotSkill::Good;
  float steeringNoise = 0.0f;  // [Limit: 0..1] on top of the pilot's stick
  Difficulty difficulty = Difficulty::Normal;
};

struct SoakOutcome {
  std::vector<std::string> failures;  // one line each; empty: the race held
  int place = 0;                      // the player's, 0 without a finish
  double raceTime = 0.0;              // [Units: s] GO to the player's finish
  long frames = 0;
  // How the race went, for tuning: the leader changing from 10 s after GO to the player's
  // finish, the furthest any craft got past a wall [Units: m] (negative: always inside), and
  // whether every rival finished its laps.
  int leadChanges = 0;
  float wallExcess = -1e9f;
  bool everyoneFinished = false;
  float hullOverlap = 0.0f;  // [Units: m] the deepest any two hulls reached into each other
  int bumps = 0;             // hull contacts, the player's and the rivals' among themselves
};

// `count` races on random levels with random pilots and noise, all drawn from `seed`.
std::vector<SoakRace> soakPlan(uint32_t seed, int count);

// Plays one race to its result and every rival's finish (at most ten minutes of game time)
// and returns what failed.
SoakOutcome soakRace(const SoakRace& race);

std::string describe(const SoakRace& race);

}  // namespace content
