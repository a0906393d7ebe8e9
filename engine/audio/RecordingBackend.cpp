// No device at all: keeps the log that headless runs and tests check, and follows playback
// against game time so that isPlaying and playbackPosition mean the same as with sound.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {
namespace {

// Stands in for sound output by keeping a small playback state per source and a table of clip
// names and lengths. Control calls such as play or setVolume change that state first and then
// append a record stamped with the latest game time. Between those calls, setTime moves the
// playing sources forward and ends or wraps them at the clip's length. A source must be created
// before it is used, because the lookups throw std::out_of_range for an unknown id.
class RecordingBackend final : public AudioBackend {
 public:
  explicit RecordingBackend(bool keepLog) : keepLog_(keepLog) {}

  std::string_view name() const override { return keepLog_ ? "recording" : "mute"; }
  bool needsSamples() const override { return false; }

  void addClip(ClipId id, const AudioClip& clip) override {
    clips_[id] = Clip{clip.name(), clip.duration()};
  }
  void createSource(SourceId id) override { sources_[id] = Source{}; }
  void destroySource(SourceId id) override { sources_.erase(id); }

  void setClip(SourceId id, ClipId clip) override {
    Source& s = sources_.at(id);
    s.clip = clip;
    s.playing = false;
    s.position = 0.0;
    log(id, AudioOp::SetClip, clipName(clip), s.volume);
  }
  void setLoop(SourceId id, bool loop) override {
    sources_.at(id).loop = loop;
    log(id, AudioOp::SetLoop, clipName(sources_.at(id).clip), sources_.at(id).volume);
  }
  void setVolume(SourceId id, float volume) override {
    sources_.at(id).volume = volume;
    log(id, AudioOp::SetVolume, clipName(sources_.at(id).clip), volume);
  }
  void setPitch(SourceId id, float pitch) override {
    sources_.at(id).pitch = pitch;
    log(id, AudioOp::SetPitch, clipName(sources_.at(id).clip), sources_.at(id).volume);
  }
  void play(SourceId id) override {
    Source& s = sources_.at(id);
    // Without a clip the source stays stopped, yet the call is still logged, with an empty name
    // unless a clip was added under kNoClip.
    s.playing = s.clip != kNoClip;
    s.position = 0.0;
    log(id, AudioOp::Play, clipName(s.clip), s.volume);
  }
  void stop(SourceId id) override {
    Source& s = sources_.at(id);
    s.playing = false;
    s.position = 0.0;
    log(id, AudioOp::Stop, clipName(s.clip), s.volume);
  }
  void playOneShot(SourceId id, ClipId clip, float volumeScale) override {
    // One-shots leave the source's own clip, position and playing flag alone. The logged volume is
    // the product: 0.5 on the source with a scale of 0.5 gives 0.25.
    log(id, AudioOp::PlayOneShot, clipName(clip), sources_.at(id).volume * volumeScale);
  }
  void playOneShotAt(SourceId id, ClipId clip, float volumeScale, const Vec3& at) override {
    playOneShot(id, clip, volumeScale);
    // With no log kept, playOneShot has appended nothing, and back() on an empty vector is
    // undefined.
    if (!keepLog_) return;
    log_.back().placed = true;
    log_.back().at = at;
  }
  bool isPlaying(SourceId id) const override { return sources_.at(id).playing; }
  double playbackPosition(SourceId id) const override { return sources_.at(id).position; }
  void setPlaybackPosition(SourceId id, double seconds) override {
    sources_.at(id).position = seconds;
  }

  void setTime(double gameTime) override {
    const double dt = gameTime - time_;
    time_ = gameTime;
    // The new time is already stored, so after a step backwards playback holds still and the next
    // step counts from there.
    if (dt <= 0.0) return;
    for (auto& [id, s] : sources_) {
      if (!s.playing) continue;
      const double length = clipLength(s.clip);
      s.position += dt * s.pitch;
      if (s.position < length) continue;
      // A looped 2 s clip at 1.5 s, moved on by 1 s at pitch 1, reaches 2.5 and wraps to 0.5. Zero
      // length must take the other branch, since fmod by zero gives NaN.
      if (s.loop && length > 0.0) {
        s.position = std::fmod(s.position, length);
      } else {
        s.playing = false;
        s.position = 0.0;
      }
    }
  }

  const std::vector<AudioRecord>* records() const override { return keepLog_ ? &log_ : nullptr; }

 private:
  struct Clip {
    std::string name;
    double length = 0.0;
  };
  struct Source {
    ClipId clip = kNoClip;
    bool loop = false;
    bool playing = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    double position = 0.0;
  };

  std::string clipName(ClipId clip) const {
    const auto it = clips_.find(clip);
    return it == clips_.end() ? std::string() : it->second.name;
  }
  double clipLength(ClipId clip) const {
    const auto it = clips_.find(clip);
    return it == clips_.end() ? 0.0 : it->second.length;
  }
  // Volume is passed in because a one-shot's differs from the source's. Pitch and loop are read
  // from the source, so setters must store them before logging.
  void log(SourceId id, AudioOp op, std::string clip, float volume) {
    if (!keepLog_) return;
    const Source& s = sources_.at(id);
    log_.push_back(AudioRecord{id, op, std::move(clip), volume, s.pitch, s.loop, time_});
  }

  bool keepLog_;
  double time_ = 0.0;
  std::unordered_map<ClipId, Clip> clips_;
  std::unordered_map<SourceId, Source> sources_;
  std::vector<AudioRecord> log_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeRecordingBackend(bool keepLog) {
  return std::make_unique<RecordingBackend>(keepLog);
}

}  // namespace engine::audio
