#pragma once
// The video export's progress for the program that started it (the replay viewer's Export
// video): one line "frames DONE TOTAL FPS SECONDS_LEFT" on a descriptor it handed over
// (--progress-fd), ten times a second and once at the end. When that program has gone (the
// pipe is closed) nobody will take the file: the run stops and the export is cancelled.
#include <chrono>

#include "engine/core/FrameOrder.h"
#include "engine/video/VideoExport.h"

namespace app {

class VideoProgressPipe : public engine::RuntimeSystem {
 public:
  VideoProgressPipe(const engine::video::VideoExport& video, int fd);
  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
  // The last line, once the file is whole.
  void close();
  // The reader went away: the export must not be kept.
  bool lost() const { return lost_; }

 private:
  void write();

  const engine::video::VideoExport& video_;
  int fd_;
  bool lost_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace app
