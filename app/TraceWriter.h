#pragma once
// Writes the run's trace: one JSON object per line for every event raised on the hub and
// every scene load.
#include <fstream>
#include <string>

#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"

namespace app {

class TraceWriter : public Managers::EventObserver {
 public:
  TraceWriter(engine::Runtime& runtime, const std::string& path);
  ~TraceWriter() override;
  // False once a write has failed (a full disk): the run should stop and say so.
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }
  void onEventRaised(std::string_view event, const Managers::EventPayload& payload) override;
  void onSceneLoaded(int buildIndex);
  // Flushes and closes the file; false if anything written was lost.
  bool close();

 private:
  void write(std::string_view event, int scene, const Managers::EventPayload& payload);
  engine::Runtime& runtime_;
  std::string path_;
  std::ofstream out_;
  bool ok_ = true;
};

}  // namespace app
