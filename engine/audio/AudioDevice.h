// The audio service the game talks to: clips, sources with volume/pitch/loop, one-shot
// overlays, and a choice of backend (sound card, file capture, recording, mute).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine::audio {

enum class AudioGroup { Effects, Music };

enum class AudioOutput {
  Speakers,   // the default sound card; falls back to silence with one warning
  File,       // --audio-out FILE.wav: loopback rendering in step with game time
  Recording,  // headless runs and tests: every call logged, no device
  Mute,       // --mute: silent, nothing logged
};

struct AudioOptions {
  AudioOutput output = AudioOutput::Speakers;
  std::string outPath;     // File: the sound file to write (.wav, .flac or .ogg)
  std::string deviceName;  // Speakers: empty for the default device

  static AudioOptions speakers(std::string device = {}) {
    return {AudioOutput::Speakers, {}, std::move(device)};
  }
  static AudioOptions file(std::string path) { return {AudioOutput::File, std::move(path), {}}; }
  static AudioOptions recording() { return {AudioOutput::Recording, {}, {}}; }
  static AudioOptions mute() { return {AudioOutput::Mute, {}, {}}; }
};

class AudioDevice {
 public:
  // Never fails: if the chosen output cannot be opened the device is silent and one warning
  // line goes to *warning (or to the engine log when warning is null).
  static AudioDevice open(const AudioOptions& options, std::string* warning = nullptr);
  explicit AudioDevice(std::unique_ptr<AudioBackend> backend);
  AudioDevice(AudioDevice&&) noexcept;
  AudioDevice& operator=(AudioDevice&&) noexcept;
  ~AudioDevice();

  std::string_view backendName() const { return backend_->name(); }
  // Whether clips must carry their samples; a device that plays nothing only needs lengths.
  bool needsSamples() const { return backend_->needsSamples(); }
  // [Units: linear] the ceiling that keeps the output from clipping, 0 where there is none
  // (see AudioBackend::outputCeiling).
  float outputCeiling() const { return backend_->outputCeiling(); }

  // Uploads the clip once; returns kNoClip for an empty clip, or a described one (no samples)
  // on a device that plays sound. The clip's name (file stem) is what the recording log shows.
  ClipId addClip(const AudioClip& clip);
  std::string_view clipName(ClipId clip) const;
  double clipDuration(ClipId clip) const;

  // Sources start with no clip, volume 1, pitch 1, not looping. Calls with an unknown or
  // destroyed id do nothing.
  SourceId createSource();
  void destroySource(SourceId source);
  void setClip(SourceId source, ClipId clip);
  void setLoop(SourceId source, bool loop);
  void setVolume(SourceId source, float volume);  // [Limit: >= 0]
  // The player's two volume controls: every source belongs to one group (Effects unless
  // told), and sounds at its own volume times its group's.
  void setGroup(SourceId source, AudioGroup group);
  void setGroupVolume(AudioGroup group, float volume);  // [Limit: 0..1]
  float groupVolume(AudioGroup group) const { return groupVolumes_[static_cast<int>(group)]; }
  void setPitch(SourceId source, float pitch);  // [Limit: > 0] 1 = as recorded
  void play(SourceId source);                   // from the start, even if playing
  void stop(SourceId source);                   // also silences its one-shots
  // Plays `clip` once over whatever the source plays, at the source's current volume (times
  // volumeScale) and pitch; later volume and pitch changes apply to it too. One-shots overlap
  // freely and leave the source's clip, loop flag and playback alone.
  void playOneShot(SourceId source, ClipId clip, float volumeScale = 1.0f);
  // The same, sounding from a world point (a kick where the rival is) and from there only.
  void playOneShotAt(SourceId source, ClipId clip, const Vec3& at, float volumeScale = 1.0f);
  bool isPlaying(SourceId source) const;
  double playbackPosition(SourceId source) const;  // seconds into the source's clip
  void setPlaybackPosition(SourceId source, double seconds);

  ClipId clip(SourceId source) const;
  bool loop(SourceId source) const;
  float volume(SourceId source) const;
  float pitch(SourceId source) const;

  // Placed sources sound from `position` in the world, panned and fading with distance from
  // the listener (mono clips); flat ones (the default: music, the HUD) sit on the listener.
  void setPlacement(SourceId source, bool placed, const Vec3& position = {});
  // [Units: s] [Limit: 0..30] How long the source's clip takes to come in from silence on
  // play(), and how long whatever it plays takes to go when it is stopped, its clip replaced
  // or restarted, or the source destroyed (the old playback fades while the new one starts).
  // Every source starts with no fade-in and kDeclickSeconds out, so nothing stops dead.
  void setFades(SourceId source, float inSeconds, float outSeconds);
  static constexpr float kDeclickSeconds = 0.03f;

  void setListener(const AudioListener& listener);
  const AudioListener& listener() const { return listener_; }

  // Game time in seconds, once per frame: stamps the recording log and drives the recording
  // backend's idea of what is still playing.
  void setTime(double gameTime);
  void setPaused(bool paused);  // holds every sound where it is (see AudioBackend::setPaused)
  // File output: renders `seconds` more of the mix (call once per frame with the frame time).
  void renderFrames(float seconds);
  // File output: hands the limited mix to `tap` as it is rendered (see
  // AudioBackend::setCaptureTap); false, and nothing is tapped, on any other output.
  bool setCaptureTap(std::function<void(std::span<const float>)> tap) {
    return backend_->setCaptureTap(std::move(tap));
  }
  // File output: completes the file. Also done by the destructor (errors then go to the
  // engine log).
  bool finish(std::string* error = nullptr);

  const std::vector<AudioRecord>* records() const { return backend_->records(); }
  std::span<const float> captured() const { return backend_->captured(); }

 private:
  struct ClipInfo {
    std::string name;
    double duration = 0.0;
  };
  struct SourceState {
    ClipId clip = kNoClip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    AudioGroup group = AudioGroup::Effects;
  };
  void sendVolume(SourceId id, const SourceState& s);
  const SourceState* find(SourceId source) const;
  SourceState* find(SourceId source);

  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<ClipId, ClipInfo> clips_;
  std::unordered_map<SourceId, SourceState> sources_;
  AudioListener listener_;
  ClipId nextClip_ = 1;
  SourceId nextSource_ = 1;
  bool finished_ = false;
  std::array<float, 2> groupVolumes_{1.0f, 1.0f};
};

}  // namespace engine::audio
