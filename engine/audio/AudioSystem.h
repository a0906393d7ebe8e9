#pragma once
// The runtime's audio service: one device for the run, clips by name, and the clock that
// keeps recorded or rendered sound in step with game time.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
}

namespace engine::audio {

class AudioSource;
class SoundListener;

class AudioSystem : public RuntimeSystem {
 public:
  explicit AudioSystem(AudioDevice device) : device_(std::move(device)) {}

  // The runtime's service; without one, a recording device is made on first use (tests and
  // headless runs never need a sound card).
  static AudioSystem& of(Runtime& runtime);

  AudioDevice& device() { return device_; }

  // Clips are registered once per run under their name; later lookups reuse the upload.
  ClipId addClip(const AudioClip& clip);
  ClipId clip(const std::string& name) const;

  // Placed sources and the ear, followed once per frame once the cameras are placed
  // (FramePhase::ScheduleJobs, headless runs too), before the frame's sound is rendered.
  void place(AudioSource* source);
  void unplace(AudioSource* source);
  void setEar(SoundListener* ear) { ear_ = ear; }
  void clearEar(SoundListener* ear) {
    if (ear_ == ear) ear_ = nullptr;
  }
  // Listener and placed sources to where their objects are now.
  void follow();

  void onPhase(FramePhase phase, Runtime& runtime) override;
  void onPauseChanged(bool paused, Runtime&) override { device_.setPaused(paused); }

 private:
  AudioDevice device_;
  std::unordered_map<std::string, ClipId> clips_;
  std::vector<AudioSource*> placed_;
  SoundListener* ear_ = nullptr;
};

}  // namespace engine::audio
