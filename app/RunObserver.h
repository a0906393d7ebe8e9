#pragma once
// Watches the hub for the whole run: forwards every event to the trace (if any) and tells
// the loop when a headless run is over.
#include <memory>

#include "app/TraceWriter.h"
#include "game/core/EventManager.h"

namespace app {

class RunObserver : public Managers::EventObserver {
 public:
  explicit RunObserver(TraceWriter* trace) : trace_(trace) {
    Managers::EventManager::setObserver(this);
  }
  ~RunObserver() override { Managers::EventManager::setObserver(nullptr); }

  void onEventRaised(std::string_view event, const Managers::EventPayload& payload) override {
    if (trace_) trace_->onEventRaised(event, payload);
    // The level is over once its result is known; until the end screens exist, once the
    // standings have shown.
    if (event == "ONLevelEnd" || event == "ONStandingsHaveShown") ++levelsOver_;
  }
  int levelsOver() const { return levelsOver_; }

 private:
  TraceWriter* trace_;
  int levelsOver_ = 0;
};

}  // namespace app
