#pragma once
// A replay's race recorded as the game records one, and the viewer driven as a window drives
// it: what the viewer's tests share.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/replay/ReplayRecorder.h"
#include "content/replay/ReplayViewer.h"
#include "content/scenes/RaceLevel.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/PositionTrackerSO.h"

namespace content::viewing {

inline const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0) == 0;

inline void addSettings(engine::Runtime& r) {
  r.addSystem<SettingsModel>(GameSettings{}, SettingsOverlay{}, "Low", std::filesystem::path());
}

// A race of `frames` frames with the random pilot, recorded as the game of version `game`
// records one.
inline Replay recordRace(uint32_t seed, int frames, const std::string& game = "test") {
  EXPECT_TRUE(kAssets);
  Replay recorded;
  engine::seedGlobalRandom(seed);
  setAutopilot(PilotSkill::Random);
  {
    engine::Runtime r;
    addSettings(r);
    auto& recorder =
        r.addSystem<ReplayRecorder>(r, ReplayRecorder::Setup{game, seed, "random"},
                                    [&recorded](const Replay& race) { recorded = race; });
    registerBuildList(r.scenes());
    r.setPresenting(false);
    r.start(2);
    for (int i = 0; i < frames; ++i) r.runFrame(1.0f / 60.0f);
    recorder.finish();
    r.shutdown();
  }
  setAutopilot(std::nullopt);
  return recorded;
}

// Keeps the player's craft's place after each of the replay's frames, by the frame's number:
// a frame played again after a seek overwrites its own entry.
class Probe : public engine::RuntimeSystem {
 public:
  explicit Probe(const ReplayViewer& viewer) : viewer_(viewer) {}
  void onPhase(engine::FramePhase phase, engine::Runtime& r) override {
    if (phase != engine::FramePhase::EndOfFrame) return;
    auto* player = r.findComponent<Player::PlayerMovementAlt>();
    if (!player) return;
    const glm::vec3 p = player->transform().position();
    const auto& record = r.assets<Positioning::PositionTrackerSO>().get("Player");
    places[viewer_.framesPlayed()] = {p.x, p.y, p.z, static_cast<float>(record.currentPosition),
                                      static_cast<float>(r.time().time)};
  }
  std::map<size_t, std::array<float, 5>> places;

 private:
  const ReplayViewer& viewer_;
};

// Drives the viewer as a window does: one drawn frame after another, each 1/60 s long.
struct Viewing {
  explicit Viewing(const Replay& replay, const std::string& path = {}) {
    engine::seedGlobalRandom(999);  // the replay seeds its own race
    addSettings(r);
    registerBuildList(r.scenes());
    startReplay(r, replay);
    viewer = &ReplayViewer::attach(r, replay, path);
    probe = &r.addSystem<Probe>(*viewer);
  }
  void draw(int frames) {
    for (int i = 0; i < frames; ++i) {
      float seconds = 0.0f;
      ASSERT_TRUE(r.frameSource()(1.0f / 60.0f, seconds));
      r.runFrame(seconds);
    }
  }
  void toEnd(size_t frames) {
    for (int i = 0; i < 100000 && viewer->framesPlayed() < frames; ++i) draw(1);
  }
  engine::Runtime r;
  ReplayViewer* viewer = nullptr;
  Probe* probe = nullptr;
};

}  // namespace content::viewing
