#pragma once
// SIGINT and SIGTERM ask the run to stop once the current frame is over, so that the trace
// ends on a whole line and the report is written; a run blocked in a system call (an output
// that is a FIFO nobody reads) is let go to stop too. A second signal ends the process at once.
namespace app {

void catchStopSignals();
// 0 until a stop signal arrives, then its number.
int stopSignal();
const char* stopSignalName(int signal);

}  // namespace app
