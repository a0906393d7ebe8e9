#pragma once
// A sound source on a scene object: one clip of its own (looping or not) plus one-shot
// overlays that sound at the source's current volume and pitch.
#include <glm/glm.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioSource : public Component {
 public:
  void setClip(ClipId clip);
  ClipId clip() const { return clip_; }
  void setLoop(bool loop);
  bool loop() const { return loop_; }
  void setVolume(float volume);  // [Limit: >= 0]
  float volume() const { return volume_; }
  void setGroup(AudioGroup group);  // whose volume control it follows (Effects by default)
  void setPitch(float pitch);       // [Limit: > 0]
  float pitch() const { return pitch_; }
  // Placed: sounds from where its object is, heard from the listener (a rival's engine);
  // flat (the default): centred on the listener (music, the HUD, the player's own craft).
  void setPlaced(bool placed);
  bool placed() const { return placed_; }
  // [Units: s] fade-in on play and fade-out on stop, change or destroy (AudioDevice::setFades).
  void setFades(float inSeconds, float outSeconds);

  void play();  // the source's clip from its start
  void stop();  // the clip and every overlay
  void playOneShot(ClipId clip, float volumeScale = 1.0f);
  // A one-shot from a world point (where a kick landed), the source's volume and pitch.
  void playOneShotAt(ClipId clip, const glm::vec3& at, float volumeScale = 1.0f);
  bool isPlaying() const;
  double playbackPosition() const;
  SourceId id() const { return id_; }

 protected:
  void onCreate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  AudioDevice* device() const;
  SourceId id_ = kNoSource;
  ClipId clip_ = kNoClip;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  AudioGroup group_ = AudioGroup::Effects;
  bool placed_ = false;
  float fadeIn_ = 0.0f;
  float fadeOut_ = AudioDevice::kDeclickSeconds;
};

// Where the player hears from: put it on the main camera. The latest one enabled is the ear
// (none: the listener stays where it was, at the origin at first).
class SoundListener : public Component {
 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override { onDisable(); }
};

}  // namespace engine::audio
