/*
 * Ties the phases of a frame to the export: at Input the clock's count switches drawing on or off;
 * at EndOfFrame silence is added if no tap delivers sound, the picture is read back, and both are
 * committed.
 */
#include "engine/video/VideoRecorder.h"

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/video/VideoExport.h"

namespace engine::video {

VideoRecorder::VideoRecorder(VideoExport& video, render::Renderer& renderer,
                             audio::AudioDevice* sound)
    : video_(video), renderer_(renderer), sound_(sound) {
  if (sound_)
    tapped_ = sound_->setCaptureTap([this](std::span<const float> mix) { video_.addSound(mix); });
}

void VideoRecorder::detach() {
  if (detached_) return;
  detached_ = true;
  if (tapped_) sound_->setCaptureTap({});
  renderer_.setDrawing(true);
}

void VideoRecorder::onPhase(FramePhase phase, Runtime& runtime) {
  if (detached_) return;
  if (phase == FramePhase::Input) {
    shown_ = clock_.slotsFor(runtime.time().time);
    renderer_.setDrawing(shown_ > 0);
    return;
  }
  if (phase != FramePhase::EndOfFrame) return;
  if (!tapped_) {
    // The same whole-frame count against the running total as the loopback mix keeps.
    silentSeconds_ += runtime.time().frameDeltaTime;
    // Rounding the running total keeps errors from adding up: steps of 1/144 s are 333.3 samples
    // each and give 333, 334, 333.
    const auto due = int64_t(std::llround(silentSeconds_ * kAudioRate));
    video_.addSilence(due - silentFrames_);
    silentFrames_ = due;
  }
  if (shown_ > 0) {
    int width = 0, height = 0;
    std::vector<uint8_t>& picture = video_.nextPicture();
    // Taken first, since readFrame gets the vector itself and may leave it at another size.
    const size_t expected = picture.size();
    if (!renderer_.readFrame(picture, width, height) || picture.size() != expected) {
      // A drawable of another size than the export's (a window manager resized it): black.
      picture.assign(expected, 0);
    }
  }
  // Committed even at 0, so that a dropped frame's sound still reaches the file.
  video_.commit(shown_);
  if (video_.failed()) runtime.requestQuit();
}

}  // namespace engine::video
