/*
 * Turns a replay into the list of poses a ghost follows, and reads that list back at any time.
 * simulateGhost plays the replay in a private runtime, where ReplayDriver supplies each frame's
 * step and steering, and stores poseOf the craft after each frame; GhostTrack::at blends between
 * the stored poses.
 */
#include "content/replay/GhostTrack.h"

#include <algorithm>
#include <filesystem>

#include "content/BuildList.h"
#include "content/replay/ReplayDriver.h"
#include "content/replay/ReplayFile.h"
#include "content/scenes/RaceLevel.h"
#include "content/settings/Difficulty.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/Runtime.h"
#include "game/player/PlayerMovementAlt.h"

namespace content {

GhostPose GhostTrack::at(double t) const {
  // Finds the first pose later than t. With poses at 0.00, 0.02 and 0.04, t = 0.03 gives b at
  // 0.04, a at 0.02 and k = 0.5.
  const auto after = std::upper_bound(poses.begin(), poses.end(), t,
                                      [](double v, const GhostPose& p) { return v < p.t; });
  if (after == poses.begin()) return poses.front();
  if (after == poses.end()) return poses.back();
  const GhostPose& a = *(after - 1);
  const GhostPose& b = *after;
  const float k = b.t > a.t ? static_cast<float>((t - a.t) / (b.t - a.t)) : 1.0f;
  return {t, glm::mix(a.position, b.position, k), glm::slerp(a.rotation, b.rotation, k),
          glm::slerp(a.lean, b.lean, k)};
}

GhostPose poseOf(const engine::SceneObject& craft, double t) {
  const engine::SceneObject* model = craft.child(1);
  // Without a second child the lean is the identity rotation.
  return {t, craft.transform().position(), craft.transform().rotation(),
          model ? model->transform().localRotation() : glm::quat(1, 0, 0, 0)};
}

std::optional<GhostTrack> simulateGhost(const Replay& replay) {
  std::optional<PilotSkill> pilot;
  if (replay.pilot == "good") pilot = PilotSkill::Good;
  if (replay.pilot == "poor") pilot = PilotSkill::Poor;
  if (replay.pilot == "random") pilot = PilotSkill::Random;
  // Any other pilot name leaves this empty. It must be set before startReplay, and is cleared
  // right after it so that later levels don't inherit it.
  setAutopilot(pilot);
  GhostTrack track;
  track.level = replay.level;
  {
    engine::Runtime r;
    SettingsOverlay flags;
    flags.difficulty = difficultyNamed(replay.difficulty).value_or(Difficulty::Normal);
    r.addSystem<SettingsModel>(GameSettings{}, flags, "Low", std::filesystem::path());
    auto& driver = r.addSystem<ReplayDriver>(replay);
    registerBuildList(r.scenes());
    r.setPresenting(false);
    startReplay(r, replay);
    setAutopilot(std::nullopt);
    const double loadTime = replay.startTime;
    auto* player = r.findComponent<Player::PlayerMovementAlt>();
    if (!player) return std::nullopt;
    // Held as a handle and looked up again after each frame, because the frame may have destroyed
    // the craft; the poses taken until then are kept.
    const engine::ObjectHandle craft = &player->object();
    track.poses.reserve(replay.frames.size());
    float seconds = 0.0f;
    while (driver.nextFrame(r, seconds)) {
      r.runFrame(seconds);
      const engine::SceneObject* c = craft.get();
      if (!c || r.quitRequested()) break;
      track.poses.push_back(poseOf(*c, r.time().time - loadTime));
    }
    r.shutdown();
  }
  // No track is returned without poses, which keeps at()'s precondition for callers.
  if (track.poses.empty()) return std::nullopt;
  return track;
}

}  // namespace content
