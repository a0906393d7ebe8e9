#pragma once
// Records every race level of the run as a replay (ReplayFile.h), from its load to the next
// scene load or the end of the run. It reads the player's steering where the craft reads it:
// the player's joystick, whoever fills it (drag, pad, keys, a pilot), set to the replay's
// steering resolution while the race is recorded, so that what the craft steers by is exactly
// what is kept. Nothing else of the race is touched. A race watched in the replay viewer is
// not played, so it is not recorded.
#include <cstdint>
#include <functional>
#include <string>

#include "content/replay/ReplayFile.h"
#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
}
namespace engine::input {
class Joystick;
}

namespace content {

class ReplayRecorder : public engine::RuntimeSystem {
 public:
  struct Setup {
    std::string game;   // the game's version
    uint32_t seed = 0;  // the run's seed
    std::string pilot;  // "" a person, else the autopilot's skill
  };
  // Called with each race recorded whole, when the next scene loads or at finish().
  using Finished = std::function<void(const Replay&)>;

  ReplayRecorder(engine::Runtime& runtime, Setup setup, Finished finished);
  // The end of the run: the race being recorded is handed over as it stands.
  void finish();
  // The race being recorded, or else the last one handed over; nullptr before the first.
  const Replay* heldRace() const;

  // [Units: s] how long the end screen is kept after the player's finish
  static constexpr double kAfterFinishSeconds = 20.0;

  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

 private:
  void onSceneLoaded(int buildIndex);
  void findJoystick();

  engine::Runtime& runtime_;
  Setup setup_;
  Finished finished_;
  bool recording_ = false;
  bool lookedForJoystick_ = false;
  engine::input::Joystick* joystick_ = nullptr;
  Replay replay_;
  Replay last_;  // handed over
  bool handedOver_ = false;
  float steering_ = 0.0f;
  bool wayBack_ = false;
  double afterFinish_ = -1.0;  // [Units: s] of game time since the player's finish; < 0 before
};

// The race level's facts a replay names: its file's name and digest and the course as raced
// ("Name, 2 laps"). False when the build index is not a race level whose file can be read.
bool describeRaceLevel(int buildIndex, Replay& replay);

}  // namespace content
