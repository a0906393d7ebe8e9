/*
 * Keeps a sound's settings in the component and mirrors them to a device source that it holds from
 * onCreate to onDestroy. Setters store the value first and forward it only while an id is held, so
 * settings made before creation wait in the fields until onCreate sends them. Playback calls store
 * nothing: without an id they do nothing, and the queries give false or 0.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine::audio {

AudioDevice* AudioSource::device() const {
  return id_ == kNoSource ? nullptr : &AudioSystem::of(runtime()).device();
}

void AudioSource::onCreate() {
  AudioDevice& d = AudioSystem::of(runtime()).device();
  id_ = d.createSource();
  d.setClip(id_, clip_);
  d.setLoop(id_, loop_);
  d.setGroup(id_, group_);
  d.setVolume(id_, volume_);
  d.setPitch(id_, pitch_);
  d.setFades(id_, fadeIn_, fadeOut_);
  // Only registers the source; its position reaches the device at the next follow().
  if (placed_) AudioSystem::of(runtime()).place(this);
}

// A disabled or deactivated source falls silent, as a player would expect.
void AudioSource::onDisable() {
  if (auto* d = device()) d->stop(id_);
}

void AudioSource::onDestroy() {
  // The system keeps a raw pointer, so it must be withdrawn before this object goes.
  if (placed_) AudioSystem::of(runtime()).unplace(this);
  if (auto* d = device()) d->destroySource(id_);
  id_ = kNoSource;
}

void AudioSource::setClip(ClipId clip) {
  clip_ = clip;
  if (auto* d = device()) d->setClip(id_, clip);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (auto* d = device()) d->setLoop(id_, loop);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::max(0.0f, volume);
  if (auto* d = device()) d->setVolume(id_, volume_);
}

void AudioSource::setGroup(AudioGroup group) {
  group_ = group;
  if (auto* d = device()) d->setGroup(id_, group);
}

void AudioSource::setPitch(float pitch) {
  // Zero and negative values become 0.01, and pitch() then reports that clamped value.
  pitch_ = std::max(0.01f, pitch);
  if (auto* d = device()) d->setPitch(id_, pitch_);
}

void AudioSource::setPlaced(bool placed) {
  if (placed == placed_) return;
  placed_ = placed;
  // Before creation the flag is enough, since onCreate does the registering.
  if (id_ == kNoSource) return;
  auto& system = AudioSystem::of(runtime());
  if (placed) {
    system.place(this);
  } else {
    system.unplace(this);
    // follow() no longer visits this source, so without this call it would stay at its last world
    // point.
    system.device().setPlacement(id_, false);
  }
}

void AudioSource::setFades(float inSeconds, float outSeconds) {
  fadeIn_ = inSeconds;
  fadeOut_ = outSeconds;
  if (auto* d = device()) d->setFades(id_, inSeconds, outSeconds);
}

void AudioSource::playOneShotAt(ClipId clip, const glm::vec3& at, float volumeScale) {
  if (auto* d = device()) d->playOneShotAt(id_, clip, {at.x, at.y, at.z}, volumeScale);
}

void SoundListener::onEnable() {
  AudioSystem::of(runtime()).setEar(this);
}

void SoundListener::onDisable() {
  AudioSystem::of(runtime()).clearEar(this);
}

void AudioSource::play() {
  if (auto* d = device()) d->play(id_);
}

void AudioSource::stop() {
  if (auto* d = device()) d->stop(id_);
}

void AudioSource::playOneShot(ClipId clip, float volumeScale) {
  if (auto* d = device()) d->playOneShot(id_, clip, volumeScale);
}

bool AudioSource::isPlaying() const {
  auto* d = device();
  return d && d->isPlaying(id_);
}

double AudioSource::playbackPosition() const {
  auto* d = device();
  return d ? d->playbackPosition(id_) : 0.0;
}

}  // namespace engine::audio
