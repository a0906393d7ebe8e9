/*
 * Shares one audio device across the run, registers clips by name and drives the device from the
 * frame phases.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Runtime.h"

namespace engine::audio {

AudioSystem& AudioSystem::of(Runtime& runtime) {
  // A system meant for another output has to be added before the first call here, or the recording
  // one is made.
  if (auto* s = runtime.system<AudioSystem>()) return *s;
  return runtime.addSystem<AudioSystem>(AudioDevice::open(AudioOptions::recording()));
}

ClipId AudioSystem::addClip(const AudioClip& clip) {
  // The name alone decides, so a second clip called "splash" gets the first one's id whatever its
  // samples. Unnamed clips are registered anew each time.
  if (auto it = clips_.find(clip.name()); it != clips_.end() && !clip.name().empty())
    return it->second;
  const ClipId id = device_.addClip(clip);
  if (id != kNoClip && !clip.name().empty()) clips_[clip.name()] = id;
  return id;
}

ClipId AudioSystem::clip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? kNoClip : it->second;
}

void AudioSystem::onPhase(FramePhase phase, Runtime& runtime) {
  // Stamp calls made during the frame with its game time; render the frame's sound at its end.
  if (phase == FramePhase::Input) device_.setTime(runtime.time().time);
  if (phase == FramePhase::EndOfFrame) device_.renderFrames(runtime.time().frameDeltaTime);
}

}  // namespace engine::audio
