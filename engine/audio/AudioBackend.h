// The seam between the audio service and whatever makes (or pretends to make) the sound.
// No OpenAL type appears here: the game and the tests see only these ids and records.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Ids are never reused within one device, so a stale id simply matches nothing.
using SourceId = std::uint32_t;
using ClipId = std::uint32_t;
inline constexpr SourceId kNoSource = 0;
inline constexpr ClipId kNoClip = 0;
using Vec3 = std::array<float, 3>;

enum class AudioOp { Play, Stop, PlayOneShot, SetVolume, SetPitch, SetLoop, SetClip };
std::string_view toString(AudioOp op);

// One call as the recording backend saw it. `clip` is the source's clip (the one-shot's clip
// for PlayOneShot); `volume` and `pitch` are the source's values after the call, except for
// PlayOneShot, where volume is the one-shot's own (source volume x volume scale).
struct AudioRecord {
  SourceId source = kNoSource;
  AudioOp op = AudioOp::Play;
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  double time = 0.0;  // game time set by the caller through setTime
  // PlayOneShot only: the world point it sounds from (playOneShotAt), else not placed.
  bool placed = false;
  Vec3 at{0.0f, 0.0f, 0.0f};
};

// Where the player hears from (the camera, in the world's own left-handed axes: +x right when
// looking along +z). Flat sources sit on it; placed ones sound from where they are.
struct AudioListener {
  std::array<float, 3> position{0.0f, 0.0f, 0.0f};
  std::array<float, 3> forward{0.0f, 0.0f, 1.0f};
  std::array<float, 3> up{0.0f, 1.0f, 0.0f};
};

// Backends receive only valid ids: the device checks them and clamps values first.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // False for backends that play nothing: they are given described clips, without samples.
  virtual bool needsSamples() const { return true; }
  // [Units: linear] the loudest sample the output can carry (its limiter's ceiling); 0 for
  // an output that is not limited or plays nothing.
  virtual float outputCeiling() const { return 0.0f; }

  virtual void addClip(ClipId id, const AudioClip& clip) = 0;
  virtual void createSource(SourceId id) = 0;
  virtual void destroySource(SourceId id) = 0;
  virtual void setClip(SourceId id, ClipId clip) = 0;  // stops the source's own playback
  virtual void setLoop(SourceId id, bool loop) = 0;
  virtual void setVolume(SourceId id, float volume) = 0;
  virtual void setPitch(SourceId id, float pitch) = 0;
  virtual void play(SourceId id) = 0;  // from the start, also when already playing
  virtual void stop(SourceId id) = 0;  // the source's clip and all its one-shots
  virtual void playOneShot(SourceId id, ClipId clip, float volumeScale) = 0;
  virtual bool isPlaying(SourceId id) const = 0;  // the source's own clip, not its one-shots
  virtual double playbackPosition(SourceId id) const = 0;
  virtual void setPlaybackPosition(SourceId id, double seconds) = 0;

  // A placed source sounds from `position` (world axes, as the listener's), panned and fading
  // with its distance; a flat one (the default) sits on the listener, centred.
  virtual void setPlacement(SourceId /*id*/, bool /*placed*/, const Vec3& /*position*/) {}
  // A one-shot that sounds from a world point, whatever the source's own placement.
  virtual void playOneShotAt(SourceId id, ClipId clip, float volumeScale, const Vec3& /*at*/) {
    playOneShot(id, clip, volumeScale);
  }
  // [Units: s] how long the source's own clip takes to come in on play(), and how long
  // whatever it plays takes to go when stopped, replaced, restarted or destroyed.
  virtual void setFades(SourceId /*id*/, float /*inSeconds*/, float /*outSeconds*/) {}

  virtual void setListener(const AudioListener&) {}
  virtual void setTime(double /*gameTime*/) {}
  // The game is paused: a sound card holds every sound where it is until resumed. Backends
  // that follow game time (loopback, recording) stand still with it and need nothing.
  virtual void setPaused(bool /*paused*/) {}
  // Loopback only: mixes this much more audio into the capture.
  virtual void renderFrames(float /*seconds*/) {}
  // Loopback only: every stretch of the limited mix, as it is rendered, also goes to `tap`
  // (interleaved stereo at kLoopbackRate), on the thread that renders it; an empty function
  // takes it away. The mix is then not kept in memory. False where there is no mix to tap.
  virtual bool setCaptureTap(std::function<void(std::span<const float>)> /*tap*/) { return false; }
  // Loopback only: completes the output file. Later renders are ignored.
  virtual bool finish(std::string* /*error*/) { return true; }
  virtual const std::vector<AudioRecord>* records() const { return nullptr; }
  virtual std::span<const float> captured() const { return {}; }
};

// The sound card through OpenAL Soft. Null (with *error set) when no device can be opened.
std::unique_ptr<AudioBackend> makeOpenAlBackend(const std::string& deviceName, std::string* error);

// OpenAL Soft's loopback device: 48 kHz stereo float, rendered only by renderFrames, so the
// output follows game time, not the wall clock. With a path the mix streams into a sound file
// (see SoundFileWriter) completed by finish(); with an empty path it is kept in memory
// (captured()).
std::unique_ptr<AudioBackend> makeLoopbackBackend(const std::string& wavPath, std::string* error);
inline constexpr int kLoopbackRate = 48000;

// No device: logs every call (if keepLog) and tracks playback against game time.
std::unique_ptr<AudioBackend> makeRecordingBackend(bool keepLog = true);

}  // namespace engine::audio
