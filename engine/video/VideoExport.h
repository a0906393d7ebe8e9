#pragma once
// A video export, from its start to a whole file under its name: the file is written under a
// temporary name in the same folder and renamed only once it is complete, so a cancelled or
// failed export leaves nothing behind. Encoding runs on the job system: while the caller
// draws the next picture, a job encodes the last one with its sound.
//
//   VideoExport video;
//   if (!video.start("race.mp4", settings, &error)) ...   // one line naming the file
//   each frame:  renderer.readFrame(video.nextPicture(), w, h);  video.commit(shown);
//                video.addSound(samples);                         // as the mix is rendered
//   video.progress();                                            // any time, for a bar
//   video.finish(&error);   or   video.cancel();
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "engine/video/VideoSettings.h"

namespace engine::video {

class VideoEncoder;

struct VideoProgress {
  int64_t framesDone = 0;        // video frames encoded
  int64_t framesTotal = -1;      // -1 while unknown
  double framesPerSecond = 0.0;  // [Units: video frames per wall-clock second]
  double secondsLeft = -1.0;     // [Units: s] -1 while unknown
};

class VideoExport {
 public:
  VideoExport();
  ~VideoExport();  // an export neither finished nor cancelled is cancelled
  VideoExport(const VideoExport&) = delete;
  VideoExport& operator=(const VideoExport&) = delete;

  // Opens the temporary file beside `path` and the encoders. False with one line naming the
  // file in *error: an unknown extension, a folder that cannot be written, an encoder missing.
  bool start(const std::string& path, const VideoSettings& settings, std::string* error);
  bool active() const { return encoder_ != nullptr; }
  const VideoSettings& settings() const { return settings_; }

  // The buffer the next picture goes into (RGBA rows top to bottom, width x height x 4).
  std::vector<uint8_t>& nextPicture() { return pictures_[next_]; }
  // Hands the picture and the sound added since the last commit to the encoding job; the
  // picture is shown `shown` times (0: dropped, only the sound is encoded).
  void commit(int shown);
  // Interleaved stereo float at 48 kHz, continuing the video's sound.
  void addSound(std::span<const float> interleaved);
  // Silence of that many sound frames.
  void addSilence(int64_t frames);

  // For the progress bar: set as soon as the length is known.
  void setExpectedFrames(int64_t frames) { expected_ = frames; }
  VideoProgress progress() const;
  // True once a write or an encoder failed: the run should stop; finish() reports it.
  bool failed() const { return failed_.load(); }

  // Completes and renames the file; false with one line naming the file (nothing is left).
  bool finish(std::string* error);
  // Stops and removes the temporary file. Nothing happens for an export not started.
  void cancel();

 private:
  struct Batch {
    int shown = 0;
    std::vector<float> sound;
  };
  static void encodeBatch(void* self);
  void waitForJob();
  void discard();

  VideoSettings settings_;
  std::string path_, temp_;
  int fd_ = -1;
  std::unique_ptr<VideoEncoder> encoder_;
  std::vector<uint8_t> pictures_[2];
  int next_ = 0;
  Batch pending_, running_;
  const std::vector<uint8_t>* runningPicture_ = nullptr;
  jobs::JobHandle job_;
  std::atomic<int64_t> done_{0};
  std::atomic<bool> failed_{false};
  int64_t expected_ = -1;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace engine::video
