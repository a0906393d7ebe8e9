// A whole race level heard in-process through the recording backend: where its sounds come
// from. The rivals' engines sound from their crafts, a kick from the rival who took it, a
// knocked buoy from where it stood; the ear is on the main camera.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "content/AudioAssets.h"
#include "content/BuildList.h"
#include "content/scenes/RaceLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/opponents/OpponentEngineSound.h"
#include "game/player/PlayerMovementAlt.h"

namespace {

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;

glm::vec3 vec(const engine::audio::Vec3& v) {
  return {v[0], v[1], v[2]};
}

}  // namespace

TEST(RaceSounds, RivalsKicksAndBuoysSoundFromWhereTheyAreHeardAtTheCamera) {
  ASSERT_TRUE(kAssets);
  content::setAutopilot(content::PilotSkill::Good);
  engine::seedGlobalRandom(2);
  engine::Runtime r;
  content::registerBuildList(r.scenes());
  r.start(2);
  auto& device = engine::audio::AudioSystem::of(r).device();
  auto* player = r.findComponent<Player::PlayerMovementAlt>();
  ASSERT_NE(player, nullptr);
  std::vector<Opponents::OpponentEngineSound*> rivals;
  r.findComponents(rivals);
  ASSERT_EQ(rivals.size(), 4u);

  // From "GO!" (the craft can move) to the finish (it can no more), then 4 s of standings.
  bool started = false, ended = false;
  double endedAt = 0.0;
  std::map<engine::audio::SourceId, std::set<float>> pitches;
  int kicks = 0;
  double farthestEar = 0.0;
  size_t seen = 0;
  for (int frame = 0; frame < 60 * 200 && !(ended && r.time().time > endedAt + 4.0); ++frame) {
    r.runFrame(1.0f / 60.0f);
    started = started || player->canMove();
    if (started && !ended && !player->canMove()) {
      ended = true;
      endedAt = r.time().time;
    }
    if (engine::Camera* cam = engine::Camera::main(r)) {
      const glm::vec3 ear = vec(device.listener().position);
      farthestEar = std::max(farthestEar, double(glm::length(ear - cam->transform().position())));
    }
    const auto& log = *device.records();
    for (; seen < log.size(); ++seen) {
      const auto& rec = log[seen];
      if (rec.op == engine::audio::AudioOp::SetPitch && rec.clip == "engine_loop")
        pitches[rec.source].insert(rec.pitch);
      if (rec.op != engine::audio::AudioOp::PlayOneShot) continue;
      if (rec.clip == "kick" || rec.clip == "buoy" || rec.clip == "nitro" || rec.clip == "splash") {
        EXPECT_TRUE(rec.placed) << rec.clip << " at " << rec.time;
      }
      // A kick sounds from the rival who took it, where it is when the sound comes (the hulls
      // may still push it apart a few centimetres later in the frame).
      if (rec.clip == "kick") {
        ++kicks;
        float nearest = 1e9f;
        for (auto* rival : rivals)
          nearest = std::min(nearest, glm::length(rival->transform().position() - vec(rec.at)));
        EXPECT_LT(nearest, 0.1f) << "a kick at " << rec.time << " is not at a rival";
      }
      // Music, the count-down and the HUD stay centred.
      if (rec.clip.rfind("countdown", 0) == 0 || rec.clip == "click" || rec.clip == "lap") {
        EXPECT_FALSE(rec.placed) << rec.clip;
      }
    }
  }
  content::setAutopilot(std::nullopt);
  ASSERT_TRUE(ended);
  EXPECT_LT(farthestEar, 1e-3) << "the ear left the main camera";
  EXPECT_GT(kicks, 0) << "a good pilot kicks at least once in a race";

  for (auto* rival : rivals) {
    SCOPED_TRACE(rival->object().name());
    ASSERT_NE(rival->engineSource, nullptr);
    EXPECT_TRUE(rival->engineSource->placed());
    EXPECT_EQ(&rival->engineSource->object(), &rival->object());
    // Its pitch follows its own speed through the race, and it has gone quiet by the
    // standings.
    EXPECT_GE(pitches[rival->engineSource->id()].size(), 5u);
    EXPECT_FALSE(rival->engineSource->isPlaying());
  }
}
