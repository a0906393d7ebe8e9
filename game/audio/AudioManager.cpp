/*
 * Turns game events into calls on four audio sources, so that loops and one-shots do not compete
 * for the same one. A source left null makes its sounds silent without failing. Loops get their
 * clip and loop flag before they start, while one-shots leave both as they are. Volume, pitch and
 * the count-down index carry over between calls until the end-of-race fade puts them back for the
 * next race.
 */
#include "game/audio/AudioManager.h"

#include "game/core/Easings.h"

namespace Managers {

void AudioManager::once(Source* source, Clip clip) {
  if (source) source->playOneShot(clip);
}

void AudioManager::PlayMusic(bool isPlaying) {
  if (!musicSource) return;
  if (isPlaying) {
    musicSource->setClip(musicClip);
    musicSource->setLoop(true);
    musicSource->play();
  } else {
    musicSource->stop();
    musicSource->setLoop(false);
  }
}

void AudioManager::PlayWinMusic() {
  if (!musicSource) return;
  // The jingle goes out on the source that loops the level music, so that loop has to end first or
  // it would carry on underneath.
  musicSource->stop();
  musicSource->setLoop(false);
  once(musicSource, winMusic);
}

void AudioManager::PlayFailMusic() {
  if (!musicSource) return;
  musicSource->stop();
  musicSource->setLoop(false);
  once(musicSource, failMusic);
}

void AudioManager::PlayButtonClick() {
  once(sfxSource, buttonClickSfx);
}
void AudioManager::PlayTrovaleskSfx() {
  once(sfxSource, trovaleskSfx);
}

void AudioManager::PlayEngineSound() {
  if (!sfxSource) return;
  sfxSource->setLoop(true);
  sfxSource->setClip(engineSound);
  sfxSource->play();
}

void AudioManager::ChangeEnginePitch(float pitch) {
  if (sfxSource) sfxSource->setPitch(pitch);
}

void AudioManager::PlayWaterSound() {
  if (!extraSfxSource) return;
  extraSfxSource->setLoop(true);
  extraSfxSource->setClip(waterSound);
  extraSfxSource->play();
}

void AudioManager::StopWaterSound() {
  if (extraSfxSource) extraSfxSource->stop();
}

// Past the end of the list nothing plays; the game's own count-down never gets there.
void AudioManager::PlayCountDown() {
  if (_countDownIndex >= 0 && _countDownIndex < static_cast<int>(countDown.size()))
    once(anotherSfxSource, countDown[static_cast<size_t>(_countDownIndex)]);
  // Counts the call even when no clip was played. With four clips, calls one to four play entries
  // 0 to 3; a fifth is silent and leaves the index at 5.
  ++_countDownIndex;
}

void AudioManager::PlayKickSound() {
  once(anotherSfxSource, kickSound);
}
void AudioManager::PlayBumpSound() {
  once(anotherSfxSource, bumpSound);
}
void AudioManager::PlayLapSound() {
  once(anotherSfxSource, lapSound);
}
void AudioManager::PlaySplashSound() {
  once(anotherSfxSource, splashSound);
}
void AudioManager::PlayNitroSound() {
  once(anotherSfxSource, nitroSfx);
}

// Takes no source, unlike once(): placed sounds share anotherSfxSource, which the end-of-race fade
// leaves alone.
void AudioManager::onceAt(Clip clip, const glm::vec3& where) {
  if (anotherSfxSource) anotherSfxSource->playOneShotAt(clip, where);
}
void AudioManager::PlayKickSound(const glm::vec3& where) {
  onceAt(kickSound, where);
}
void AudioManager::PlaySplashSound(const glm::vec3& where) {
  onceAt(splashSound, where);
}
void AudioManager::PlayNitroSound(const glm::vec3& where) {
  onceAt(nitroSfx, where);
}
void AudioManager::PlayBuoySound(const glm::vec3& where) {
  onceAt(buoySound, where);
}

void AudioManager::ResetSfxVolumes() {
  if (sfxSource) sfxSource->setVolume(kRaceSfxVolume);
  if (extraSfxSource) extraSfxSource->setVolume(kRaceSfxVolume);
}

void AudioManager::PlaySpeedDown() {
  // The index, volumes and pitch are reset when the routine ends, about kFadeSeconds later, not
  // when this call returns.
  startRoutine(EndSpeedDownRoutine());
}

engine::Routine AudioManager::EndSpeedDownRoutine() {
  // The loops jump to full volume in the first frame and fall off; never exactly 0.
  for (EasedRamp ramp(kFadeSeconds); ramp.step(time().deltaTime);) {
    const float v = ramp.lerp(1.0f, 0.0f);
    if (sfxSource) sfxSource->setVolume(v);
    if (extraSfxSource) extraSfxSource->setVolume(v);
    co_await engine::nextFrame();
  }
  if (sfxSource) sfxSource->stop();
  if (extraSfxSource) extraSfxSource->stop();
  _countDownIndex = 0;
  // Comes after the stops, or the faded loops would jump back to 0.6 while still playing. Starting
  // a loop sets neither volume nor pitch, so both must be restored here.
  ResetSfxVolumes();
  if (sfxSource) sfxSource->setPitch(1.0f);
}

}  // namespace Managers
