#pragma once
// Writes the UI as JSON at chosen game times: for every active element, its path of object
// names, effective alpha (canvas groups applied), text, fill, anchored position and scale.
// It is how the HUD is checked without reading pixels.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace app {

class UiDump : public engine::RuntimeSystem {
 public:
  UiDump(std::string path, std::vector<double> times);
  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
  bool ok() const { return ok_; }
  // The earliest --at time not reached yet, if any.
  std::optional<double> nextTime() const {
    return times_.empty() ? std::nullopt : std::optional<double>(times_.front());
  }

  // One snapshot of every active UI element of the loaded scenes.
  static nlohmann::ordered_json snapshot(engine::Runtime& runtime);

 private:
  std::string path_;
  std::vector<double> times_;  // still to come, ascending
  nlohmann::ordered_json dumps_ = nlohmann::ordered_json::array();
  bool ok_ = true;
};

}  // namespace app
