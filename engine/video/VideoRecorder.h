#pragma once
// Records a run into a VideoExport: at the start of each frame the frame clock decides how
// many video frames the coming one fills (none: the renderer skips drawing it), at its end the
// picture is read back and handed on with the sound the frame rendered. Add it after the audio
// system and the renderer, with the GL context current for the whole run.
//
// The sound comes from the audio device's loopback mix, tapped as it is rendered (the same mix
// and limiter a sound file of the run gets); on a device without one (muted) the video's sound
// is silence of the same length. A run whose export fails is asked to quit.
#include "engine/core/FrameOrder.h"
#include "engine/video/FrameClock.h"

namespace engine::audio {
class AudioDevice;
}
namespace engine::render {
class Renderer;
}

namespace engine::video {

class VideoExport;

class VideoRecorder : public RuntimeSystem {
 public:
  VideoRecorder(VideoExport& video, render::Renderer& renderer, audio::AudioDevice* sound);
  // Lets go of the sound tap and the renderer: call once the run is over, while both still
  // exist (the recorder itself may outlive them).
  void detach();
  ~VideoRecorder() override = default;
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  void onPhase(FramePhase phase, Runtime& runtime) override;

 private:
  VideoExport& video_;
  render::Renderer& renderer_;
  audio::AudioDevice* sound_;
  bool tapped_ = false;
  bool detached_ = false;
  FrameClock clock_;
  int shown_ = 0;
  double silentSeconds_ = 0.0;
  int64_t silentFrames_ = 0;
};

}  // namespace engine::video
