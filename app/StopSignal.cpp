#include "app/StopSignal.h"

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int signal) {
  gStopSignal = signal;
}

}  // namespace

void catchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // Not restarted: a call the signal interrupts returns, so that a run blocked in one (opening
  // a FIFO that nobody reads) still stops. The game's writes go on after an interruption on
  // their own. The handler then goes back to the default, so that a run stuck in a frame can
  // still be ended by a second signal.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() {
  return gStopSignal;
}

const char* stopSignalName(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace app
