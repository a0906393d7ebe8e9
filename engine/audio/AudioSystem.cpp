/*
 * Shares one audio device across the run, reuses clips by name, and drives the device from the
 * frame phases: clock at Input, positions at ScheduleJobs, rendering at EndOfFrame. Sources and
 * the ear are raw pointers, which the components register and withdraw themselves.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine::audio {

AudioSystem& AudioSystem::of(Runtime& runtime) {
  if (auto* s = runtime.system<AudioSystem>()) return *s;
  return runtime.addSystem<AudioSystem>(AudioDevice::open(AudioOptions::recording()));
}

ClipId AudioSystem::addClip(const AudioClip& clip) {
  // A known name returns the first upload's id, even if the new samples differ; unnamed clips are
  // uploaded on every call.
  if (auto it = clips_.find(clip.name()); it != clips_.end() && !clip.name().empty())
    return it->second;
  const ClipId id = device_.addClip(clip);
  // A refused clip is not remembered, so a later call with its name tries again.
  if (id != kNoClip && !clip.name().empty()) clips_[clip.name()] = id;
  return id;
}

ClipId AudioSystem::clip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? kNoClip : it->second;
}

void AudioSystem::place(AudioSource* source) {
  if (std::find(placed_.begin(), placed_.end(), source) == placed_.end()) placed_.push_back(source);
}

void AudioSystem::unplace(AudioSource* source) {
  std::erase(placed_, source);
}

void AudioSystem::follow() {
  auto vec = [](const glm::vec3& v) { return Vec3{v.x, v.y, v.z}; };
  if (ear_) {
    const Transform& t = ear_->transform();
    device_.setListener({vec(t.position()), vec(t.forward()), vec(t.up())});
  }
  // Listed sources hold a live id: they register after createSource and withdraw before
  // destroySource.
  for (AudioSource* s : placed_)
    device_.setPlacement(s->id(), true, vec(s->transform().position()));
}

void AudioSystem::onPhase(FramePhase phase, Runtime& runtime) {
  // Stamp calls made during the frame with its game time; render the frame's sound at its end.
  if (phase == FramePhase::Input) device_.setTime(runtime.time().time);
  if (phase == FramePhase::ScheduleJobs) follow();
  if (phase == FramePhase::EndOfFrame) device_.renderFrames(runtime.time().frameDeltaTime);
}

}  // namespace engine::audio
