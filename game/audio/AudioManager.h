#pragma once
// The one place that plays sound: four sources with fixed roles, the game's clips, the
// count-down index and the end-of-race fade. It survives level loads.
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"

namespace Managers {

class AudioManager : public Utilities::Singleton<AudioManager> {
 public:
  static constexpr const char* kTypeName = "AudioManager";
  static constexpr float kRaceSfxVolume = 0.6f;  // resting volume of the engine and water loops
  static constexpr float kFadeSeconds = 1.5f;    // as long as the craft's own slow-down

  using Clip = engine::audio::ClipId;
  using Source = engine::audio::AudioSource;

  // Scene values.
  Source* musicSource = nullptr;       // level music and the jingles
  Source* sfxSource = nullptr;         // engine loop; click and logo as overlays
  Source* extraSfxSource = nullptr;    // water loop
  Source* anotherSfxSource = nullptr;  // race one-shots
  Clip musicClip = 0, winMusic = 0, failMusic = 0, buttonClickSfx = 0, trovaleskSfx = 0,
       waterSound = 0, engineSound = 0, lapSound = 0, nitroSfx = 0, kickSound = 0, splashSound = 0,
       bumpSound = 0, buoySound = 0;
  std::vector<Clip> countDown;  // "3", "2", "1", "GO!"

  void PlayMusic(bool isPlaying);
  void PlayWinMusic();
  void PlayFailMusic();
  void PlayButtonClick();
  void PlayTrovaleskSfx();
  void PlayEngineSound();
  void ChangeEnginePitch(float pitch);
  void PlayWaterSound();
  void StopWaterSound();
  void PlayCountDown();
  void PlayKickSound();
  void PlayBumpSound();  // two hulls meeting, the player's one of them
  void PlayLapSound();
  void PlaySplashSound();
  void PlayNitroSound();
  // The same race one-shots, heard from where they happen (a kick where the rival is).
  void PlayKickSound(const glm::vec3& where);
  void PlaySplashSound(const glm::vec3& where);
  void PlayNitroSound(const glm::vec3& where);
  // A buoy or barrel knocked by the player's craft, where it stands.
  void PlayBuoySound(const glm::vec3& where);
  void ResetSfxVolumes();
  void PlaySpeedDown();

  int countDownIndex() const { return _countDownIndex; }

 private:
  engine::Routine EndSpeedDownRoutine();
  static void once(Source* source, Clip clip);
  void onceAt(Clip clip, const glm::vec3& where);

  int _countDownIndex = 0;
};

}  // namespace Managers
