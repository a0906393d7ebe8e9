#pragma once
// Writes the run's trace: one JSON object per line for every event raised on the hub and
// every scene load. Lines are gathered in memory and reach the file in whole lines, at the
// end of a frame at least every kFlushSeconds of real time, so that a running game can be
// followed (`tail -f`) and the file never ends in half a line; close() writes the rest.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"

namespace app {

class TraceWriter : public Managers::EventObserver {
 public:
  using Clock = std::function<double()>;  // [Units: s] monotonic real time
  // [Units: s] the longest a written line waits in memory, give or take a frame
  static constexpr double kFlushSeconds = 0.5;
  // [Units: bytes] gathered lines past this reach the file at the frame's end, however soon
  static constexpr size_t kFlushBytes = 256 * 1024;

  TraceWriter(engine::Runtime& runtime, const std::string& path, Clock clock = steadySeconds);
  ~TraceWriter() override;
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // False once a write has failed (a full disk): the run should stop and say so.
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }
  void onEventRaised(std::string_view event, const Managers::EventPayload& payload) override;
  void onSceneLoaded(int buildIndex);
  // At the end of every frame: the lines gathered reach the file once kFlushSeconds have
  // passed since the last time (at once the first time, or past kFlushBytes).
  void onFrameEnd();
  // Writes what is left and closes the file; false if anything written was lost.
  bool close();

  static double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

 private:
  void write(std::string_view event, int scene, const Managers::EventPayload& payload);
  // Hands every gathered line to the file, looping over short writes.
  void flush();

  engine::Runtime& runtime_;
  std::string path_;
  Clock clock_;
  int fd_ = -1;
  std::string pending_;        // whole lines not yet in the file
  double flushedAt_ = -1e300;  // [Units: s] clock time of the last flush
  bool ok_ = true;
};

}  // namespace app
