/*
 * Sends the exporter's progress as text lines to a file descriptor, and turns a reader's
 * disappearance into a request to quit. onPhase() and close() share write(), which sets lost_;
 * from then on neither writes again.
 */
#include "app/VideoProgressPipe.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/core/Runtime.h"

namespace app {

VideoProgressPipe::VideoProgressPipe(const engine::video::VideoExport& video, int fd)
    : video_(video), fd_(fd) {}

void VideoProgressPipe::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase != engine::FramePhase::EndOfFrame || lost_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  write();
  if (lost_) runtime.requestQuit();
}

void VideoProgressPipe::close() {
  if (!lost_) write();
}

void VideoProgressPipe::write() {
  const engine::video::VideoProgress p = video_.progress();
  char line[128];
  const int n = std::snprintf(line, sizeof line, "frames %lld %lld %.2f %.1f\n",
                              static_cast<long long>(p.framesDone),
                              static_cast<long long>(p.framesTotal), p.framesPerSecond,
                              p.secondsLeft);
  // A line is far under the pipe's atomic size: it is written whole or not at all.
  ssize_t written;
  do {
    written = ::write(fd_, line, size_t(n));
  } while (written < 0 && errno == EINTR);
  // EPIPE is returned only while SIGPIPE is ignored, which main() arranges before adding this
  // system. Any other error just drops this line.
  if (written < 0 && errno == EPIPE) lost_ = true;
}

}  // namespace app
