#pragma once
// A replay: one race kept as the few things that decide it, so that playing them again gives
// the same race frame for frame. Races are exact (the same start, the same inputs and frame
// times give the same trace), so a replay holds no positions at all: where the race started
// (course, seed, difficulty, the clock and the random generator at the level's load), and per
// frame what the game read from the player: the steering value the player's craft steered by,
// the frame's time step (a window steps by the real time between frames), whether the frame
// was paused and whether the way-back key (R, or a pad's Y) was held.
//
// The file (little-endian, every number a LEB128 varint unless said otherwise):
//
//   "WRREPLAY"  8 bytes of magic
//   1           the format's version, one byte
//   L, header   a JSON object of L bytes (L <= kMaxHeaderBytes):
//                 "game"        the game's version that recorded it
//                 "level"       build index of the race level (>= 2)
//                 "levelFile"   its file's name, "level1.json"...
//                 "levelDigest" FNV-1a 64 of that file's bytes, 16 hex digits
//                 "course"      the course as raced, as the best times name it ("Name, 2 laps")
//                 "seed"        the run's seed, 0..4294967295
//                 "difficulty"  "Easy", "Normal" or "Hard"
//                 "pilot"       "" for a person, else "good", "poor" or "random"
//                 "startTime", "startFrame", "fixedTime"
//                               the clock at the race's first frame [Units: s, frames, s]
//                 "random"      the random generator's state at the level's load, as text;
//                               "" when it is the seed's own (a run that started in the race)
//                 "raceTime"    the player's finish [Units: s from GO], or null
//                 "timeTrial"   true when the race was a time trial (raced alone); only
//                               there when true, so that a race's replay keeps its bytes
//   N           the number of frames, 1..kMaxFrames
//   spans       until N frames are told: a varint v = (count - 1) << 4 | changes, then the
//               changes in bit order, and `count` frames with the values so changed:
//                 bit 0  steering: zigzag varint delta in 1/kSteeringSteps (from 0 at the start)
//                 bit 1  frame time: zigzag varint delta in whole microseconds
//                 bit 2  frame time: the float's 4 bytes as they are (a headless 1/60 s)
//                 bit 3  flags: one byte, bit 0 paused, bit 1 way-back held
//   checksum    FNV-1a 32 of every byte before it, 4 bytes
//
// Limits: the file at most kMaxFileBytes, a frame time 0..1 s, steering -1..1. A frame costs a
// byte or two where something changed and nothing where nothing did: a headless race of two
// laps is about 10 KiB, one raced in a window at 60 frames a second about 25 KiB (a race far
// longer than the courses' or at a very high frame rate may pass 64 KiB; the cap is higher).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct ReplayFrame {
  float frameSeconds = 0.0f;  // [Units: s] [Limit: 0..1] the frame's time step, as run
  float steering = 0.0f;      // [Limit: -1..1, a whole number of 1/kSteeringSteps]
  bool paused = false;        // game time stood still (the pause panel was open)
  bool wayBack = false;       // the way-back key was held
  bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
  static constexpr int kSteeringSteps = 1024;
  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr size_t kMaxHeaderBytes = 16 << 10;
  static constexpr uint64_t kMaxFrames = 2'000'000;  // 9 hours at 60 frames a second

  std::string game;
  int level = 2;
  std::string levelFile;
  std::string levelDigest;
  std::string course;
  uint32_t seed = 0;
  std::string difficulty = "Normal";
  std::string pilot;
  double startTime = 0.0;
  uint64_t startFrame = 0;
  double fixedTime = 0.0;
  std::string randomState;
  std::optional<double> raceTime;
  bool timeTrial = false;  // raced alone, against the clock
  std::vector<ReplayFrame> frames;

  // [Units: s] game time from the first frame to the last (paused frames add nothing)
  double duration() const;
  // The index of the first frame at or after `seconds` of game time from the start, or
  // frames.size() past the end.
  size_t frameAt(double seconds) const;
  bool operator==(const Replay&) const = default;
};

std::string encodeReplay(const Replay& replay);
// False with `error` one line starting with `name` when the bytes are not a whole replay.
bool decodeReplay(std::string_view bytes, const std::string& name, Replay& replay,
                  std::string& error);
// The file read whole (with the cap) and decoded; `error` names the file.
bool readReplay(const std::filesystem::path& path, Replay& replay, std::string& error);
// Written whole: a new file, then renamed over `path`.
bool writeReplay(const std::filesystem::path& path, const Replay& replay, std::string& error);

// FNV-1a 64 of the bytes, 16 lower-case hex digits: a level file's digest.
std::string replayDigest(std::string_view bytes);

}  // namespace content
