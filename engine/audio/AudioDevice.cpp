/*
 * Stands between callers and the audio backend: ids are looked up in the clip and source tables,
 * unusable numbers are dropped or clamped, and what remains is forwarded. The source table keeps
 * clip, loop, volume, pitch and group, so those getters answer without the backend, whereas
 * playback state and position are asked of it. The volume a backend receives is the source's own
 * times its group's gain. Finishing the output happens once, at the latest when the device is
 * destroyed.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::audio {

std::string_view toString(AudioOp op) {
  switch (op) {
    case AudioOp::Play:
      return "play";
    case AudioOp::Stop:
      return "stop";
    case AudioOp::PlayOneShot:
      return "playOneShot";
    case AudioOp::SetVolume:
      return "setVolume";
    case AudioOp::SetPitch:
      return "setPitch";
    case AudioOp::SetLoop:
      return "setLoop";
    case AudioOp::SetClip:
      return "setClip";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// Mute and a failed device end up with the same recording backend that keeps no log, so callers
// never handle a missing device. The warning goes to the caller's string if one is given,
// otherwise to the log; on success the string is left untouched.
AudioDevice AudioDevice::open(const AudioOptions& options, std::string* warning) {
  std::string error;
  std::unique_ptr<AudioBackend> backend;
  switch (options.output) {
    case AudioOutput::Speakers:
      backend = makeOpenAlBackend(options.deviceName, &error);
      break;
    case AudioOutput::File:
      backend = makeLoopbackBackend(options.outPath, &error);
      break;
    case AudioOutput::Recording:
      backend = makeRecordingBackend(true);
      break;
    case AudioOutput::Mute:
      backend = makeRecordingBackend(false);
      break;
  }
  if (!backend) {
    // A game without sound is still a game: one line, then silence.
    const std::string line = "audio: " + error + "; running without sound";
    if (warning) {
      *warning = line;
    } else {
      log::warning(line);
    }
    backend = makeRecordingBackend(false);
  }
  return AudioDevice(std::move(backend));
}

AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  // Methods use backend_ unchecked, so a null one is replaced here; only a moved-from device holds
  // none.
  if (!backend_) backend_ = makeRecordingBackend(false);
}
AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&& other) noexcept {
  if (this != &other) {
    // The backend about to be replaced is finished first, so that a file it streams is completed
    // before it is destroyed.
    if (backend_ && !finished_) finish(nullptr);
    backend_ = std::move(other.backend_);
    clips_ = std::move(other.clips_);
    sources_ = std::move(other.sources_);
    listener_ = other.listener_;
    nextClip_ = other.nextClip_;
    nextSource_ = other.nextSource_;
    finished_ = other.finished_;
  }
  return *this;
}

AudioDevice::~AudioDevice() {
  // A moved-from device has no backend and nothing to finish. With no error string to fill, a
  // failure goes to the log.
  if (backend_ && !finished_) finish(nullptr);
}

ClipId AudioDevice::addClip(const AudioClip& clip) {
  // A clip without samples is accepted only by a backend that needs none; a refused clip uses up
  // no id.
  if (clip.empty() || (!clip.hasSamples() && backend_->needsSamples())) return kNoClip;
  const ClipId id = nextClip_++;
  clips_[id] = ClipInfo{clip.name(), clip.duration()};
  backend_->addClip(id, clip);
  return id;
}

// The view points into the clip table, so it must not outlive the device.
std::string_view AudioDevice::clipName(ClipId clip) const {
  const auto it = clips_.find(clip);
  return it == clips_.end() ? std::string_view() : std::string_view(it->second.name);
}

double AudioDevice::clipDuration(ClipId clip) const {
  const auto it = clips_.find(clip);
  return it == clips_.end() ? 0.0 : it->second.duration;
}

const AudioDevice::SourceState* AudioDevice::find(SourceId source) const {
  const auto it = sources_.find(source);
  return it == sources_.end() ? nullptr : &it->second;
}
AudioDevice::SourceState* AudioDevice::find(SourceId source) {
  const auto it = sources_.find(source);
  return it == sources_.end() ? nullptr : &it->second;
}

SourceId AudioDevice::createSource() {
  const SourceId id = nextSource_++;
  sources_[id] = SourceState{};
  backend_->createSource(id);
  // A new source starts at full level but goes out over kDeclickSeconds, since a waveform cut off
  // mid-swing is heard as a click.
  backend_->setFades(id, 0.0f, kDeclickSeconds);
  return id;
}

void AudioDevice::destroySource(SourceId source) {
  // An unknown or already destroyed id ends here, so the backend is told once per source.
  if (sources_.erase(source) == 0) return;
  backend_->destroySource(source);
}

void AudioDevice::setClip(SourceId source, ClipId clip) {
  SourceState* s = find(source);
  if (!s) return;
  // kNoClip passes and takes the clip off the source; an unknown id leaves the present clip in
  // place.
  if (clip != kNoClip && !clips_.contains(clip)) return;
  s->clip = clip;
  backend_->setClip(source, clip);
}

void AudioDevice::setLoop(SourceId source, bool loop) {
  SourceState* s = find(source);
  if (!s) return;
  s->loop = loop;
  backend_->setLoop(source, loop);
}

void AudioDevice::setVolume(SourceId source, float volume) {
  SourceState* s = find(source);
  // NaN has to be refused before the max below, which would return it unchanged.
  if (!s || !std::isfinite(volume)) return;
  // Stored without the group's gain, so volume() gives back what was set. There is no upper limit:
  // -1 becomes 0, but 2.5 stays 2.5.
  s->volume = std::max(volume, 0.0f);
  sendVolume(source, *s);
}

void AudioDevice::setPitch(SourceId source, float pitch) {
  SourceState* s = find(source);
  if (!s || !std::isfinite(pitch)) return;
  // OpenAL rejects a pitch of 0; a craft at rest still idles.
  s->pitch = std::clamp(pitch, 0.01f, 16.0f);
  backend_->setPitch(source, s->pitch);
}

void AudioDevice::play(SourceId source) {
  if (find(source)) backend_->play(source);
}

void AudioDevice::stop(SourceId source) {
  if (find(source)) backend_->stop(source);
}

void AudioDevice::playOneShot(SourceId source, ClipId clip, float volumeScale) {
  if (!find(source) || !clips_.contains(clip) || !std::isfinite(volumeScale)) return;
  // The clip need not be the one set on the source. A negative scale becomes 0 and is still sent.
  backend_->playOneShot(source, clip, std::max(volumeScale, 0.0f));
}

void AudioDevice::playOneShotAt(SourceId source, ClipId clip, const Vec3& at, float volumeScale) {
  if (!find(source) || !clips_.contains(clip) || !std::isfinite(volumeScale)) return;
  // One bad coordinate drops the whole call.
  for (float v : at)
    if (!std::isfinite(v)) return;
  backend_->playOneShotAt(source, clip, std::max(volumeScale, 0.0f), at);
}

void AudioDevice::setPlacement(SourceId source, bool placed, const Vec3& position) {
  if (!find(source)) return;
  // Checked even when placed is false, so a flat request needs a finite position too.
  for (float v : position)
    if (!std::isfinite(v)) return;
  backend_->setPlacement(source, placed, position);
}

void AudioDevice::setFades(SourceId source, float inSeconds, float outSeconds) {
  if (!find(source) || !std::isfinite(inSeconds) || !std::isfinite(outSeconds)) return;
  // Each fade is held to 0..30 s: -1 becomes 0 and 45 becomes 30.
  backend_->setFades(source, std::clamp(inSeconds, 0.0f, 30.0f),
                     std::clamp(outSeconds, 0.0f, 30.0f));
}

bool AudioDevice::isPlaying(SourceId source) const {
  return find(source) && backend_->isPlaying(source);
}

double AudioDevice::playbackPosition(SourceId source) const {
  return find(source) ? backend_->playbackPosition(source) : 0.0;
}

void AudioDevice::setPlaybackPosition(SourceId source, double seconds) {
  const SourceState* s = find(source);
  // A clip is required because its duration is the upper bound: with a 4 s clip, 9 becomes 4 and
  // -1 becomes 0.
  if (!s || s->clip == kNoClip || !std::isfinite(seconds)) return;
  backend_->setPlaybackPosition(source, std::clamp(seconds, 0.0, clipDuration(s->clip)));
}

ClipId AudioDevice::clip(SourceId source) const {
  const SourceState* s = find(source);
  return s ? s->clip : kNoClip;
}
bool AudioDevice::loop(SourceId source) const {
  const SourceState* s = find(source);
  return s && s->loop;
}
float AudioDevice::volume(SourceId source) const {
  const SourceState* s = find(source);
  // An unknown source reads as silent here, yet as the neutral pitch 1 in pitch().
  return s ? s->volume : 0.0f;
}
float AudioDevice::pitch(SourceId source) const {
  const SourceState* s = find(source);
  return s ? s->pitch : 1.0f;
}

void AudioDevice::setListener(const AudioListener& listener) {
  listener_ = listener;
  backend_->setListener(listener);
}

void AudioDevice::sendVolume(SourceId id, const SourceState& s) {
  const float gain = groupVolumes_[static_cast<int>(s.group)];
  // A source at 0.8 in a group at 0.5 is sent as 0.4; at gain 1 the stored volume goes out as it
  // is.
  backend_->setVolume(id, gain == 1.0f ? s.volume : s.volume * gain);
}

void AudioDevice::setGroup(SourceId source, AudioGroup group) {
  SourceState* s = find(source);
  if (!s || s->group == group) return;
  s->group = group;
  // With two groups at indices 0 and 1, 1 - group is the one just left. Equal gains mean the
  // backend already has the right volume. A third group would break this index.
  if (groupVolumes_[static_cast<int>(group)] != groupVolumes_[1 - static_cast<int>(group)])
    sendVolume(source, *s);
}

void AudioDevice::setGroupVolume(AudioGroup group, float volume) {
  if (!std::isfinite(volume)) return;
  float& gain = groupVolumes_[static_cast<int>(group)];
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  if (clamped == gain) return;
  gain = clamped;
  // The new gain reaches existing sources only by sending their volumes again; sources of the
  // other group are left alone.
  for (const auto& [id, s] : sources_)
    if (s.group == group) sendVolume(id, s);
}

void AudioDevice::setPaused(bool paused) {
  backend_->setPaused(paused);
}

void AudioDevice::setTime(double gameTime) {
  backend_->setTime(gameTime);
}

void AudioDevice::renderFrames(float seconds) {
  // NaN already fails the comparison with 0; isfinite is there to stop infinity.
  if (!finished_ && seconds > 0.0f && std::isfinite(seconds)) backend_->renderFrames(seconds);
}

bool AudioDevice::finish(std::string* error) {
  if (finished_) return true;
  // Set before the result is known, so the backend is asked once; later calls return true and
  // report nothing.
  finished_ = true;
  std::string message;
  const bool ok = backend_->finish(&message);
  if (!ok) {
    if (error) {
      *error = message;
    } else {
      log::error("audio: " + message);
    }
  }
  return ok;
}

}  // namespace engine::audio
