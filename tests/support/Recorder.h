#pragma once
// A component that writes every lifecycle hook it receives into a shared log.
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace testing_support {

using Log = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  Recorder(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
  int updates = 0;

 protected:
  void onCreate() override { put("create"); }
  void onEnable() override { put("enable"); }
  void onStart() override { put("start"); }
  void onUpdate() override {
    ++updates;
    put("update");
  }
  void onLateUpdate() override { put("late"); }
  void onFixedStep() override { put("fixed"); }
  void onDisable() override { put("disable"); }
  void onDestroy() override { put("destroy"); }

 private:
  void put(const char* hook) { log_->push_back(name_ + "." + hook); }
  Log* log_;
  std::string name_;
};

// Runs frames of a fixed length, as headless play does.
inline void runFrames(engine::Runtime& r, int n, float dt = 1.0f / 60.0f) {
  for (int i = 0; i < n; ++i) r.runFrame(dt);
}

}  // namespace testing_support
