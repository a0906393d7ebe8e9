/*
 * Formats the exporter's progress as one line of text and writes it to a C stream. The runtime
 * calls onPhase(), which lets a report through by real time elapsed and not by frame count;
 * print() then gets its text from describe(). Whether the stream is a terminal is asked once, in
 * the constructor, and decides both the interval and the line's form.
 */
#include "app/VideoProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/video/VideoSettings.h"

namespace app {

namespace {

// Rounds before splitting, so 59.6 s reads "1:00" and not "0:60". Minutes run past 59: 3725 s
// reads "62:05".
std::string clock(double seconds) {
  const long s = long(std::lround(std::max(seconds, 0.0)));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

VideoProgressBar::VideoProgressBar(const engine::video::VideoExport& video, std::FILE* out)
    : video_(video), out_(out), terminal_(isatty(fileno(out)) == 1) {}

std::string VideoProgressBar::describe(const engine::video::VideoProgress& p, bool bar) {
  std::string line = "video ";
  char text[160];
  const double speed = p.framesPerSecond / engine::video::kFramesPerSecond;
  if (p.framesTotal > 0) {
    if (bar) {
      constexpr int kWidth = 24;
      // Multiplied before the integer division: 50 of 200 frames give 50 * 24 / 200 = 6 marks. The
      // clamp keeps both string lengths valid when more frames are done than the total foretold.
      const int filled = int(std::clamp<int64_t>(p.framesDone * kWidth / p.framesTotal, 0, kWidth));
      line +=
          "[" + std::string(size_t(filled), '#') + std::string(size_t(kWidth - filled), '.') + "] ";
    }
    // A negative secondsLeft prints as "?".
    std::snprintf(text, sizeof text, "%lld/%lld frames, %lld to go, %.0f fps (%.2fx), %s left",
                  static_cast<long long>(p.framesDone), static_cast<long long>(p.framesTotal),
                  static_cast<long long>(std::max<int64_t>(p.framesTotal - p.framesDone, 0)),
                  p.framesPerSecond, speed,
                  p.secondsLeft >= 0.0 ? clock(p.secondsLeft).c_str() : "?");
  } else {
    // A run that is not a replay nor cut by --frames has no known end until it ends.
    std::snprintf(text, sizeof text,
                  "%lld frames (%s of game time), to go until the run ends, "
                  "%.0f fps (%.2fx)",
                  static_cast<long long>(p.framesDone),
                  clock(double(p.framesDone) / engine::video::kFramesPerSecond).c_str(),
                  p.framesPerSecond, speed);
  }
  return line + text;
}

void VideoProgressBar::onPhase(engine::FramePhase phase, engine::Runtime&) {
  if (phase != engine::FramePhase::EndOfFrame) return;
  const auto now = std::chrono::steady_clock::now();
  const auto every = terminal_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000);
  // A last_ still at its default value means that no frame has ended yet.
  if (last_ != std::chrono::steady_clock::time_point{} && now - last_ < every) return;
  if (last_ == std::chrono::steady_clock::time_point{}) {
    last_ = now;  // the first report comes one interval in, with a speed worth reading
    return;
  }
  last_ = now;
  print();
}

void VideoProgressBar::print() {
  const std::string line = describe(video_.progress(), terminal_);
  if (terminal_) {
    // Cleared to the end of the line: a shorter report leaves no tail of the last one.
    std::fprintf(out_, "\r%s\x1b[K", line.c_str());
  } else {
    std::fprintf(out_, "%s\n", line.c_str());
  }
  std::fflush(out_);
}

void VideoProgressBar::close() {
  print();
  // Ends the line that print() keeps redrawing, so that later output starts on its own.
  if (terminal_) std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace app
