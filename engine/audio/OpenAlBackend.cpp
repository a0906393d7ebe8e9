// OpenAL Soft, for the sound card and for loopback capture (--audio-out).
//
// Each logical source is one AL source for its own clip plus a small pool of AL sources for
// one-shots: alSourcePlay on a playing source restarts it, so overlapping one-shots need
// voices of their own. The pool follows the source's gain and pitch.
//
// Nothing stops dead: a voice that is stopped, replaced or destroyed while it sounds leaves
// the source and fades out on its own (a tail) over the source's fade-out time, and a
// source with a fade-in comes in from silence. Fades advance with the rendered sound
// (loopback) or with game time (sound card).
//
// Placed sources sound from a world point: OpenAL's axes are right-handed, ours left-handed,
// so every position and direction crosses over with z negated.
//
// Nothing clips: the loopback mix is float and unclamped, and goes through our MixLimiter
// (ceiling -1.5 dBFS) before it is captured; the sound card gets OpenAL Soft's own output
// limiter, asked for explicitly, which holds its peaks at full scale. Below the limiters'
// knees both outputs carry the same mix, gain for gain.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixLimiter.h"
#include "engine/audio/SoundFile.h"

namespace engine::audio {
namespace {

constexpr std::size_t kMaxOneShotVoices = 8;
constexpr std::size_t kMaxTails = 48;  // beyond this the oldest tail ends at once
// [Units: frames] the loopback renders in steps this short so fades move smoothly (5 ms).
constexpr std::uint64_t kFadeStep = 240;
// Placed sources: full level within this distance, half at twice it... [Units: m]
constexpr float kReferenceDistance = 8.0f;
constexpr float kMaxDistance = 250.0f;  // [Units: m] no quieter beyond

std::array<ALfloat, 3> toAl(const Vec3& v) {
  return {v[0], v[1], -v[2]};
}

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render)
      : device_(device), context_(context), render_(render), limiter_(2, kLoopbackRate) {
    makeCurrent();
    float32_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
  }

  ~OpenAlBackend() override {
    makeCurrent();
    for (auto& [id, s] : sources_) release(s);
    for (Tail& t : tails_) deleteVoice(t.voice);
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    out_.close(nullptr);
  }

  bool openCapture(const std::string& path, std::string* error) {
    if (path.empty()) return true;
    return out_.open(path, 2, kLoopbackRate, error);
  }

  std::string_view name() const override { return render_ ? "loopback" : "openal"; }

  float outputCeiling() const override {
    if (render_) return limiter_.ceiling();
    ALCint limited = ALC_FALSE;
    if (alcIsExtensionPresent(device_, "ALC_SOFT_output_limiter"))
      alcGetIntegerv(device_, ALC_OUTPUT_LIMITER_SOFT, 1, &limited);
    return limited == ALC_TRUE ? 1.0f : 0.0f;
  }

  void setPaused(bool paused) override {
    // The loopback device only mixes when game time moves, so it is paused already.
    if (render_ || !alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) return;
    const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    if (auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, name)))
      call(device_);
  }

  void addClip(ClipId id, const AudioClip& clip) override {
    makeCurrent();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return;  // out of buffers: this clip stays silent
    const bool stereo = clip.channels() == 2;
    if (float32_) {
      alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                   clip.samples().data(), ALsizei(clip.samples().size() * sizeof(float)),
                   clip.sampleRate());
    } else {
      std::vector<std::int16_t> pcm(clip.samples().size());
      for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = std::int16_t(std::lround(std::clamp(clip.samples()[i], -1.0f, 1.0f) * 32767.0f));
      }
      alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                   ALsizei(pcm.size() * sizeof(std::int16_t)), clip.sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return;
    }
    buffers_[id] = buffer;
  }

  void createSource(SourceId id) override {
    makeCurrent();
    Source s;
    s.main = newVoice();
    sources_[id] = std::move(s);
  }

  void destroySource(SourceId id) override {
    makeCurrent();
    const auto it = sources_.find(id);
    if (it == sources_.end()) return;
    Source& s = it->second;
    if (s.main) fadeAway(s, s.main);
    for (OneShot& o : s.oneShots) fadeAway(s, o.voice);
    release(s);
    sources_.erase(it);
  }

  void setClip(SourceId id, ClipId clip) override {
    makeCurrent();
    Source& s = sources_.at(id);
    if (!s.main) return;
    // A playing source cannot change its buffer: the new clip starts stopped.
    s.main = replaced(s, s.main);
    alSourcei(s.main, AL_BUFFER, ALint(bufferOf(clip)));
  }

  void setLoop(SourceId id, bool loop) override {
    makeCurrent();
    Source& s = sources_.at(id);
    s.loop = loop;
    if (s.main) alSourcei(s.main, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void setVolume(SourceId id, float volume) override {
    makeCurrent();
    Source& s = sources_.at(id);
    s.volume = volume;
    if (s.main) alSourcef(s.main, AL_GAIN, mainGain(s));
    for (const OneShot& o : s.oneShots) alSourcef(o.voice, AL_GAIN, volume * o.scale);
  }

  void setPlacement(SourceId id, bool placed, const Vec3& position) override {
    makeCurrent();
    Source& s = sources_.at(id);
    s.placed = placed;
    s.position = position;
    if (s.main) place(s.main, placed, position);
    for (const OneShot& o : s.oneShots)
      if (!o.fixed) place(o.voice, placed, position);
  }

  void setFades(SourceId id, float inSeconds, float outSeconds) override {
    Source& s = sources_.at(id);
    s.fadeIn = inSeconds;
    s.fadeOut = outSeconds;
  }

  void setPitch(SourceId id, float pitch) override {
    makeCurrent();
    Source& s = sources_.at(id);
    s.pitch = pitch;
    if (s.main) alSourcef(s.main, AL_PITCH, pitch);
    for (const OneShot& o : s.oneShots) alSourcef(o.voice, AL_PITCH, pitch);
  }

  void play(SourceId id) override {
    makeCurrent();
    Source& s = sources_.at(id);
    ALint buffer = 0;
    if (s.main) alGetSourcei(s.main, AL_BUFFER, &buffer);
    if (!buffer) return;
    // A restart lets the sounding playback fade while the new one begins.
    s.main = replaced(s, s.main);
    s.fadeInLeft = s.fadeIn;
    alSourcef(s.main, AL_GAIN, mainGain(s));
    alSourcePlay(s.main);
  }

  void stop(SourceId id) override {
    makeCurrent();
    Source& s = sources_.at(id);
    if (s.main) s.main = replaced(s, s.main);
    for (OneShot& o : s.oneShots) o.voice = replaced(s, o.voice);
  }

  void playOneShot(SourceId id, ClipId clip, float volumeScale) override {
    startOneShot(id, clip, volumeScale, nullptr);
  }

  void playOneShotAt(SourceId id, ClipId clip, float volumeScale, const Vec3& at) override {
    startOneShot(id, clip, volumeScale, &at);
  }

  void startOneShot(SourceId id, ClipId clip, float volumeScale, const Vec3* at) {
    makeCurrent();
    const ALuint buffer = bufferOf(clip);
    if (!buffer) return;
    Source& s = sources_.at(id);
    OneShot* slot = nullptr;
    for (OneShot& o : s.oneShots) {
      if (!playing(o.voice)) {
        slot = &o;
        break;
      }
    }
    if (!slot && s.oneShots.size() < kMaxOneShotVoices) {
      if (const ALuint v = newVoice()) slot = &s.oneShots.emplace_back(OneShot{v, 1.0f, 0});
    }
    if (!slot && !s.oneShots.empty()) {
      // All voices busy: the oldest one-shot gives way to the new one.
      slot = &*std::min_element(
          s.oneShots.begin(), s.oneShots.end(),
          [](const OneShot& a, const OneShot& b) { return a.serial < b.serial; });
    }
    if (!slot) return;
    slot->scale = volumeScale;
    slot->serial = ++serial_;
    slot->voice = replaced(s, slot->voice);
    if (!slot->voice) return;
    slot->fixed = at != nullptr;
    place(slot->voice, at || s.placed, at ? *at : s.position);
    alSourcei(slot->voice, AL_BUFFER, ALint(buffer));
    alSourcef(slot->voice, AL_GAIN, s.volume * volumeScale);
    alSourcef(slot->voice, AL_PITCH, s.pitch);
    alSourcePlay(slot->voice);
  }

  bool isPlaying(SourceId id) const override {
    makeCurrent();
    const Source& s = sources_.at(id);
    return s.main && playing(s.main);
  }

  double playbackPosition(SourceId id) const override {
    makeCurrent();
    const Source& s = sources_.at(id);
    ALfloat seconds = 0.0f;
    if (s.main) alGetSourcef(s.main, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void setPlaybackPosition(SourceId id, double seconds) override {
    makeCurrent();
    const Source& s = sources_.at(id);
    if (s.main) alSourcef(s.main, AL_SEC_OFFSET, float(seconds));
  }

  void setListener(const AudioListener& l) override {
    makeCurrent();
    alListenerfv(AL_POSITION, toAl(l.position).data());
    const auto f = toAl(l.forward), u = toAl(l.up);
    const ALfloat orientation[6] = {f[0], f[1], f[2], u[0], u[1], u[2]};
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void setTime(double gameTime) override {
    // The loopback's fades follow the sound it renders; the sound card's follow game time.
    const double dt = gameTime - lastTime_;
    lastTime_ = gameTime;
    if (render_ || dt <= 0.0) return;
    makeCurrent();
    advanceFades(std::min(dt, 0.25));
  }

  void renderFrames(float seconds) override {
    if (!render_ || finished_) return;
    makeCurrent();
    // Whole frames are owed against the running total, so 1/60 s steps do not drift.
    renderedSeconds_ += seconds;
    const auto target = std::uint64_t(std::llround(renderedSeconds_ * kLoopbackRate));
    constexpr std::uint64_t kChunk = 4096;
    std::vector<float> chunk;
    while (framesRendered_ < target) {
      const std::uint64_t n = std::min(fading() ? kFadeStep : kChunk, target - framesRendered_);
      chunk.resize(n * 2);
      render_(device_, chunk.data(), ALCsizei(n));
      limiter_.process(chunk);
      if (tap_) tap_(chunk);
      if (out_.isOpen()) {
        out_.write(chunk);
      } else if (!tap_) {
        captured_.insert(captured_.end(), chunk.begin(), chunk.end());
      }
      framesRendered_ += n;
      advanceFades(double(n) / kLoopbackRate);
    }
  }

  bool finish(std::string* error) override {
    finished_ = true;
    if (!out_.isOpen()) return true;
    return out_.close(error);
  }

  std::span<const float> captured() const override { return captured_; }

  bool setCaptureTap(std::function<void(std::span<const float>)> tap) override {
    if (!render_) return false;
    tap_ = std::move(tap);
    return true;
  }

 private:
  struct OneShot {
    ALuint voice = 0;
    float scale = 1.0f;
    std::uint64_t serial = 0;
    bool fixed = false;  // sounds from its own point, not the source's
  };
  struct Source {
    ALuint main = 0;
    std::vector<OneShot> oneShots;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool placed = false;
    Vec3 position{0.0f, 0.0f, 0.0f};
    float fadeIn = 0.0f;      // [Units: s]
    float fadeOut = 0.0f;     // [Units: s]
    double fadeInLeft = 0.0;  // [Units: s] of the main voice's fade-in still to come
  };
  // A voice let go while it sounded, fading to silence on its own.
  struct Tail {
    ALuint voice = 0;
    float gain = 0.0f;  // at the start of the fade
    double left = 0.0, total = 0.0;
  };

  // The main voice's gain: the source's volume, times its fade-in so far (a quarter sine:
  // quickly audible, so a fade-in after a jingle leaves no hole, and smooth at the top).
  static float mainGain(const Source& s) {
    if (s.fadeIn <= 0.0f || s.fadeInLeft <= 0.0) return s.volume;
    const double x = 1.0 - s.fadeInLeft / s.fadeIn;
    return s.volume * float(std::sin(x * 1.5707963267948966));
  }

  bool fading() const {
    if (!tails_.empty()) return true;
    for (const auto& [id, s] : sources_)
      if (s.fadeInLeft > 0.0) return true;
    return false;
  }

  void advanceFades(double seconds) {
    for (auto& [id, s] : sources_) {
      if (s.fadeInLeft <= 0.0) continue;
      s.fadeInLeft = std::max(0.0, s.fadeInLeft - seconds);
      if (s.main) alSourcef(s.main, AL_GAIN, mainGain(s));
    }
    for (Tail& t : tails_) {
      t.left -= seconds;
      const double x = std::max(0.0, t.left / t.total);
      alSourcef(t.voice, AL_GAIN, t.gain * float(x * x));
    }
    std::erase_if(tails_, [](const Tail& t) {
      if (t.left > 0.0 && playing(t.voice)) return false;
      deleteVoice(t.voice);
      return true;
    });
  }

  // The voice to go on with in place of `voice`: the same one, stopped, when it was silent
  // or the source cuts at once; else a fresh one set up alike, the old one left to fade.
  ALuint replaced(const Source& s, ALuint voice) {
    if (!voice) return voice;
    if (s.fadeOut <= 0.0f || !playing(voice)) {
      alSourceStop(voice);
      return voice;
    }
    const ALuint fresh = newVoice();
    if (!fresh) {
      alSourceStop(voice);
      return voice;
    }
    ALint buffer = 0, looping = AL_FALSE;
    alGetSourcei(voice, AL_BUFFER, &buffer);
    alGetSourcei(voice, AL_LOOPING, &looping);
    alSourcei(fresh, AL_BUFFER, buffer);
    alSourcei(fresh, AL_LOOPING, looping);
    alSourcef(fresh, AL_PITCH, s.pitch);
    alSourcef(fresh, AL_GAIN, s.volume);
    place(fresh, s.placed, s.position);
    fadeAway(s, voice);
    return fresh;
  }

  // Hands a sounding voice over to the tails; a silent one is simply deleted by the caller.
  void fadeAway(const Source& s, ALuint& voice) {
    if (!voice || s.fadeOut <= 0.0f || !playing(voice)) return;
    if (tails_.size() >= kMaxTails) {
      deleteVoice(tails_.front().voice);
      tails_.erase(tails_.begin());
    }
    ALfloat gain = 0.0f;
    alGetSourcef(voice, AL_GAIN, &gain);
    tails_.push_back(Tail{voice, gain, s.fadeOut, s.fadeOut});
    voice = 0;
  }

  static void place(ALuint voice, bool placed, const Vec3& position) {
    if (!placed) {
      alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
      alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
      return;
    }
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(voice, AL_POSITION, toAl(position).data());
    alSourcef(voice, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(voice, AL_MAX_DISTANCE, kMaxDistance);
    alSourcef(voice, AL_ROLLOFF_FACTOR, 1.0f);
  }

  static void deleteVoice(ALuint voice) {
    if (!voice) return;
    alSourceStop(voice);
    alDeleteSources(1, &voice);
  }

  // Several devices may be alive (a test may hold two); each call makes its own current.
  void makeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  ALuint newVoice() const {
    alGetError();
    ALuint v = 0;
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: this one stays silent
    // Flat until placed: the source sits on the listener and never fades with distance.
    place(v, false, {});
    // Stereo clips (the music) go to the left and right outputs as they are, not through
    // virtual speakers that would blur and soften them.
    if (directChannels_) alSourcei(v, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    return v;
  }

  static bool playing(ALuint voice) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  static void release(Source& s) {
    deleteVoice(s.main);
    for (OneShot& o : s.oneShots) deleteVoice(o.voice);
  }

  ALuint bufferOf(ClipId clip) const {
    const auto it = buffers_.find(clip);
    return it == buffers_.end() ? 0 : it->second;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  LPALCRENDERSAMPLESSOFT render_;
  MixLimiter limiter_;  // loopback only: the captured mix
  bool float32_ = false;
  bool directChannels_ = false;
  std::unordered_map<ClipId, ALuint> buffers_;
  std::unordered_map<SourceId, Source> sources_;
  std::uint64_t serial_ = 0;
  std::vector<Tail> tails_;
  double lastTime_ = 0.0;

  SoundFileWriter out_;
  bool finished_ = false;
  double renderedSeconds_ = 0.0;
  std::uint64_t framesRendered_ = 0;
  std::vector<float> captured_;
  std::function<void(std::span<const float>)> tap_;
};

// Probing for a sound card makes the system's sound libraries print a screenful of errors on
// a machine without one; the game reports the outcome itself, in one line.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<AudioBackend> makeOpenAlBackend(const std::string& deviceName, std::string* error) {
  QuietStderr quiet;
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    if (error) {
      *error =
          deviceName.empty() ? "no sound device" : "cannot open sound device '" + deviceName + "'";
    }
    return nullptr;
  }
  // OpenAL Soft limits integer outputs by itself but not float ones: ask for it whatever the
  // card takes, so loud moments are held at full scale rather than clipped.
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  ALCcontext* context = alcCreateContext(
      device, alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") ? attributes : nullptr);
  if (!context) {
    if (error) *error = "cannot create an OpenAL context";
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context, nullptr);
}

std::unique_ptr<AudioBackend> makeLoopbackBackend(const std::string& wavPath, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<AudioBackend> {
    if (error) *error = why;
    return nullptr;
  };
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    return fail("OpenAL has no loopback device (ALC_SOFT_loopback)");
  }
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !isSupported || !render) return fail("OpenAL loopback functions missing");
  ALCdevice* device = openLoopback(nullptr);
  if (!device) return fail("cannot open the OpenAL loopback device");
  if (!isSupported(device, kLoopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return fail("OpenAL loopback cannot render 48 kHz stereo float");
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT, ALC_FREQUENCY, kLoopbackRate, ALC_HRTF_SOFT,
                               ALC_FALSE,
                               // The capture's own limiter sees the mix unclamped.
                               ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    return fail("cannot create the OpenAL loopback context");
  }
  auto backend = std::make_unique<OpenAlBackend>(device, context, render);
  if (!backend->openCapture(wavPath, error)) return nullptr;
  return backend;
}

}  // namespace engine::audio
