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
  bool ok() const { return static_cast<bool>(out_); }
  void onEventRaised(std::string_view event, const Managers::EventPayload& payload) override;
  void onSceneLoaded(int buildIndex);
  void flush() { out_.flush(); }

 private:
  void write(std::string_view event, int scene, const Managers::EventPayload& payload);
  engine::Runtime& runtime_;
  std::ofstream out_;
};

}  // namespace app
