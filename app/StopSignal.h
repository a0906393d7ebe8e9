#pragma once
// SIGINT and SIGTERM ask the run to stop once the current frame is over, so that the trace
// ends on a whole line and the report is written. A second signal ends the process at once.
namespace app {

void catchStopSignals();
// 0 until a stop signal arrives, then its number.
int stopSignal();
const char* stopSignalName(int signal);

}  // namespace app
