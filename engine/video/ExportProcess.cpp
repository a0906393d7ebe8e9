#include "engine/video/ExportProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine::video {

namespace {

// A pipe whose ends sit above the child's standard descriptors and its progress one, so that
// the child's dup2 onto them always makes a new descriptor (which drops close-on-exec).
bool highPipe(int ends[2]) {
  int raw[2];
  if (pipe2(raw, O_CLOEXEC) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    ends[i] = fcntl(raw[i], F_DUPFD_CLOEXEC, 10);
    ::close(raw[i]);
  }
  if (ends[0] >= 0 && ends[1] >= 0) return true;
  for (int i = 0; i < 2; ++i)
    if (ends[i] >= 0) ::close(ends[i]);
  return false;
}

// Everything readable now, appended to `text`; false once the writer has closed its end.
bool drain(int fd, std::string& text) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace

ExportProcess::~ExportProcess() {
  if (state_ != State::Running) return;
  cancel();
  // A child stops within a frame of the signal; one stuck for seconds is not waited on.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (poll() == State::Running) {
    if (std::chrono::steady_clock::now() > giveUp) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  closePipes();
}

bool ExportProcess::start(const std::vector<std::string>& argv, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (state_ == State::Running) return fail("an export is already running");
  if (argv.empty()) return fail("no program to run");
  int progress[2], errors[2];
  if (!highPipe(progress)) return fail(std::strerror(errno));
  if (!highPipe(errors)) {
    ::close(progress[0]);
    ::close(progress[1]);
    return fail(std::strerror(errno));
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, errors[1], STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&files, progress[1], kProgressFd);
  // Nothing else of the game's stays open in the child: a pipe the game's own caller reads to
  // its end must not wait for the export as well.
  posix_spawn_file_actions_addclosefrom_np(&files, kProgressFd + 1);
  // The child starts with the default answer to the signals the game catches, and none held.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> args = argv;
  std::vector<char*> raw;
  for (std::string& a : args) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, raw[0], &files, &attributes, raw.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  ::close(progress[1]);
  ::close(errors[1]);
  if (spawned != 0) {
    ::close(progress[0]);
    ::close(errors[0]);
    return fail(argv[0] + ": " + std::strerror(spawned));
  }
  for (int fd : {progress[0], errors[0]}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  progressFd_ = progress[0];
  errorFd_ = errors[0];
  state_ = State::Running;
  cancelled_ = false;
  progress_ = VideoProgress{};
  progressLine_.clear();
  errorText_.clear();
  failure_.clear();
  return true;
}

void ExportProcess::readProgress() {
  if (progressFd_ < 0) return;
  drain(progressFd_, progressLine_);
  // Only the newest whole line counts.
  const size_t end = progressLine_.rfind('\n');
  if (end == std::string::npos) return;
  const size_t before = end == 0 ? std::string::npos : progressLine_.rfind('\n', end - 1);
  const size_t begin = before == std::string::npos ? 0 : before + 1;
  const std::string line = progressLine_.substr(begin, end - begin);
  progressLine_.erase(0, end + 1);
  long long done = 0, total = -1;
  double fps = 0.0, left = -1.0;
  if (std::sscanf(line.c_str(), "frames %lld %lld %lf %lf", &done, &total, &fps, &left) == 4) {
    progress_.framesDone = done;
    progress_.framesTotal = total;
    progress_.framesPerSecond = fps;
    progress_.secondsLeft = left;
  }
}

void ExportProcess::readErrors() {
  if (errorFd_ < 0) return;
  drain(errorFd_, errorText_);
  // A chatty child keeps only its last few lines: the last one says why it failed.
  if (errorText_.size() > 16384) errorText_.erase(0, errorText_.size() - 4096);
}

ExportProcess::State ExportProcess::poll() {
  if (state_ != State::Running) return state_;
  readProgress();
  readErrors();
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_) {
    reap(status);
  } else if (done < 0 && errno != EINTR) {
    failure_ = std::strerror(errno);
    state_ = State::Failed;
    closePipes();
  }
  return state_;
}

void ExportProcess::reap(int status) {
  // What it wrote before it went is all there now.
  readProgress();
  readErrors();
  closePipes();
  pid_ = -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !cancelled_) {
    state_ = State::Finished;
    return;
  }
  if (cancelled_) {
    state_ = State::Cancelled;
    return;
  }
  state_ = State::Failed;
  std::string last = errorText_;
  while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
  if (const size_t nl = last.rfind('\n'); nl != std::string::npos) last.erase(0, nl + 1);
  const std::string prefix = "wakerider: ";
  if (last.compare(0, prefix.size(), prefix) == 0) last.erase(0, prefix.size());
  if (!last.empty()) {
    failure_ = last;
  } else if (WIFSIGNALED(status)) {
    failure_ = std::string("the export stopped: ") + strsignal(WTERMSIG(status));
  } else {
    failure_ = "the export stopped with exit code " + std::to_string(WEXITSTATUS(status));
  }
}

void ExportProcess::cancel() {
  if (state_ != State::Running || cancelled_) return;
  cancelled_ = true;
  ::kill(pid_, SIGINT);
}

void ExportProcess::closePipes() {
  for (int* fd : {&progressFd_, &errorFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

}  // namespace engine::video
