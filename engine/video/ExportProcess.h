#pragma once
// A video export run by another process (the game itself, asked for one file), so that a
// window can go on drawing while the export draws its own frames at its own size and 1/60 s
// steps, with a sound device and a runtime of its own. The child is started without a shell
// from an argument list; it reports on its descriptor kProgressFd, one line at a time:
//
//   frames DONE TOTAL FPS SECONDS_LEFT      (TOTAL and SECONDS_LEFT -1 while unknown)
//
// and its standard error is kept for its last line, which says why when it fails. Cancel is
// SIGINT, which the child answers by removing what it wrote. Main thread only.
//
//   ExportProcess job;
//   if (!job.start({program, "--video", out, "--progress-fd", "3", ...}, &error)) ...
//   each frame:  switch (job.poll()) ...   job.progress();      // or job.cancel()
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/video/VideoExport.h"

namespace engine::video {

class ExportProcess {
 public:
  static constexpr int kProgressFd = 3;  // the child's descriptor for its progress lines

  enum class State {
    Idle,       // never started
    Running,
    Finished,   // the child exited with 0: its file is whole
    Failed,     // any other end; failure() says why
    Cancelled,  // ended after cancel()
  };

  ExportProcess() = default;
  ~ExportProcess();  // a running child is cancelled and waited for
  ExportProcess(const ExportProcess&) = delete;
  ExportProcess& operator=(const ExportProcess&) = delete;

  // Starts `argv[0]` (a path, not looked up) with that argument list; its standard output
  // goes nowhere. False with the reason in *error when it cannot be started.
  bool start(const std::vector<std::string>& argv, std::string* error);
  // Reads what the child wrote and notes its end; never waits. Once a frame is enough.
  State poll();
  State state() const { return state_; }
  // The last progress the child reported.
  const VideoProgress& progress() const { return progress_; }
  // Asks the child to stop (SIGINT); the state turns Cancelled once it has gone.
  void cancel();
  // Why a Failed export failed: the child's last line, else how it ended.
  const std::string& failure() const { return failure_; }

 private:
  void readProgress();
  void readErrors();
  void reap(int status);
  void closePipes();

  pid_t pid_ = -1;
  int progressFd_ = -1;
  int errorFd_ = -1;
  State state_ = State::Idle;
  bool cancelled_ = false;
  VideoProgress progress_;
  std::string progressLine_, errorText_, failure_;
};

}  // namespace engine::video
