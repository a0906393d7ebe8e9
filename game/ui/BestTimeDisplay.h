#pragma once
// The course's best time on an end screen: when the level ends it hands the race clock's
// time to `record` (which keeps it if it is a new best) and shows "BEST mm:ss:ff", with
// "New best!" above it when this race set it. Without a race time (no finish) the line shows
// the best kept so far, or stays empty.
#include <functional>
#include <optional>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace UI {

class BestTimeDisplay : public engine::Component {
 public:
  struct Outcome {
    std::optional<float> best;  // [Units: s] the course's best after this race
    bool newBest = false;
  };
  // Set by the level. [Units: s] the race's time, or nullopt when it has none
  std::function<Outcome(std::optional<float> raceSeconds)> record;
  // Scene value: the result whose screen this display is on. Only that screen records the
  // race, so the one the player sees is the one that can say "New best!".
  bool onSuccessScreen = true;
  engine::ui::Text* bestText = nullptr;
  engine::ui::Text* newBestText = nullptr;

 protected:
  void onStart() override;

 private:
  void OnLevelEnd(bool isSuccess);
};

}  // namespace UI
