/*
 * Forks a child that tries to open a small hidden window, and turns the child's fate into a yes or
 * one line of explanation. Two pipes run back to the parent: one carries the reason the child
 * writes itself, the other whatever it or the driver prints. The parent reads both to their end,
 * then collects the exit status, where 0 means success. If the child ended without a reason, a
 * line picked from the printed output stands in for it.
 */
#include "app/DisplayCheck.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engine/app/Window.h"

namespace app {

namespace {

// A pipe may take only part of the text per call, so the rest is sent again; a failed write drops
// what is left.
void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

// Ends when every write end of the pipe is closed, so the caller must close its own copy first.
std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// In the child: 0 when a context can be had, else 1 with the reason on `result`.
[[noreturn]] void probe(int result) {
  auto fail = [result](const std::string& why) {
    writeAll(result, why);
    // _Exit skips the exit handlers and stream flushing inherited from the parent process.
    std::_Exit(1);
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    fail(std::string("no display (") + SDL_GetError() + ")");
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !std::getenv("SDL_VIDEODRIVER")) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string which = (x && *x) || (wayland && *wayland)
                                  ? std::string("cannot open ") +
                                        (x && *x ? "DISPLAY=" : "WAYLAND_DISPLAY=") +
                                        (x && *x ? x : wayland)
                                  : "DISPLAY and WAYLAND_DISPLAY are not set";
    fail("no display (" + which +
         "): use --headless, or SDL_VIDEODRIVER=offscreen for an "
         "invisible window");
  }
  engine::app::WindowOptions options;
  options.width = options.height = 64;
  options.hidden = true;
  options.vsync = false;
  std::string error;
  if (!engine::app::Window::open(options, &error)) fail(error);
  std::_Exit(0);
}

// The driver's own words, when it ended the child before it could say why: its last line
// that names an error.
std::string driverLine(const std::string& output) {
  std::string best, first;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (first.empty() && !line.empty()) first = line;
    // The first line naming an error is kept, but a later one starting with "libGL error" replaces
    // it; without either, the first non-empty line serves.
    if (line.find("error") != std::string::npos || line.find("Error") != std::string::npos)
      if (best.empty() || line.rfind("libGL error", 0) == 0) best = line;
    start = end + 1;
  }
  return best.empty() ? first : best;
}

}  // namespace

bool checkDisplay(std::string& error) {
  int result[2], output[2];
  if (pipe(result) != 0) return true;  // cannot ask: let the window say it
  if (pipe(output) != 0) {
    close(result[0]);
    close(result[1]);
    return true;
  }
  // Text still buffered at the fork would exist in both processes and could be printed twice.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    for (int fd : {result[0], result[1], output[0], output[1]}) close(fd);
    return true;
  }
  if (child == 0) {
    close(result[0]);
    close(output[0]);
    dup2(output[1], STDOUT_FILENO);
    dup2(output[1], STDERR_FILENO);
    close(output[1]);
    probe(result[1]);
  }
  close(result[1]);
  close(output[1]);
  // Printed output is drained first: a talkative driver could fill that pipe and block the child
  // before it exits.
  const std::string printed = readAll(output[0]);
  const std::string reason = readAll(result[0]);
  close(output[0]);
  close(result[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal counts as failure, like a nonzero exit code.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (!reason.empty()) {
    error = reason;
  } else {
    const std::string line = driverLine(printed);
    error = "no OpenGL 3.3 context: the GL driver failed" +
            (line.empty() ? std::string() : " (" + line + ")");
  }
  for (char& c : error)
    if (c == '\n' || c == '\r') c = ' ';
  return false;
}

}  // namespace app
