#pragma once
// The place display (top right): the player's position, a short cheer or warning when it
// changes, "Wowww!" during a boost, and the level's result once the standings have shown.
#include <array>
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace Positioning {
struct PositionTrackerSO;
}

namespace UI {

class PlacementCounter : public engine::Component {
 public:
  static constexpr float kCheckInterval = 0.1f;  // [Units: s] between two readings
  static constexpr float kTrackDelay = 0.5f;     // [Units: s] after the start
  static constexpr float kMessageTime = 1.5f;    // [Units: s] a message stays this long
  static constexpr float kResultDelay = 1.0f;    // [Units: s] after the standings
  static constexpr int kLastWinningPlace = 3;

  Positioning::PositionTrackerSO* playerPositionTracker = nullptr;  // scene value

  void SetPositionMessage(int position);
  void TrackDelay();
  void TurnOffMessage();
  // Raises the level's result; reached only through the delay after the standings.
  void ONRaceEndStop();

  int previousPosition() const { return _previousPosition; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart();
  void ONRaceEnded();
  void NitrousActivate(bool isActive);
  void RaceEndDelay();
  void ShowMessage(const std::string& text);
  void ShowPosition(int position);

  engine::ui::Text* _placementText = nullptr;
  engine::ui::Text* _placementMessage = nullptr;
  engine::ui::Text* _placementSuffix = nullptr;  // optional "st"/"nd"/... after the number
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
  const std::array<std::string, 4> _positiveMoves{"ON The Lead!", "Almost There!", "Unstoppable!",
                                                  "Great!"};
  const std::array<std::string, 3> _negativeMoves{"Watch Out!", "Try Harder!", "Drop Back!"};
  int _previousPosition = 5;
  float _nextCheck = 0.0f;  // [Units: s] game time
  bool _canTrack = false;
  bool _nitroOn = false;
};

}  // namespace UI
