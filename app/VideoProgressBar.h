#pragma once
// The video export's progress on stderr: a bar redrawn in place a few times a second on a
// terminal, a plain line every few seconds otherwise (a log, a pipe), and a last line when the
// export ends.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/FrameOrder.h"
#include "engine/video/VideoExport.h"

namespace app {

class VideoProgressBar : public engine::RuntimeSystem {
 public:
  VideoProgressBar(const engine::video::VideoExport& video, std::FILE* out);
  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
  // The last line (after the file is complete or the export stopped).
  void close();

  // One report of the bar, without its line ending: frames done and to go, speed, time left.
  static std::string describe(const engine::video::VideoProgress& p, bool bar);

 private:
  void print();

  const engine::video::VideoExport& video_;
  std::FILE* out_;
  bool terminal_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace app
