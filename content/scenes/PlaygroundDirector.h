#pragma once
// The playground's keys: 1 to 4 (or Tab, or a pad's Y) choose what to watch and drive (the
// slalom, the boat, the follower pair, the waypoint course), G shows or hides the waypoint
// lines, R starts the playground again. Each view raises its camera, hands the keyboard to
// its mover and puts that mover's controls on screen; the on-screen joystick is out while
// another mover has the keys, so W/A/S/D drive one thing at a time. The slalom waits while
// another view is chosen, and its end screens show only in its own view.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
namespace audio {
class AudioSource;
}
namespace cameras {
class VirtualCamera;
}
namespace input {
class Joystick;
}
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace engine

namespace Utilities {
class MaxLodOption;
}

namespace Skerry {
class BoatControls;
class BoatPadControls;
class WaypointGizmos;
}  // namespace Skerry

class PlayerMovement;

namespace content {

class SlalomFinish;

class PlaygroundDirector : public engine::Component {
 public:
  enum View { Slalom, Boat, Followers, Waypoints, ViewCount };

  struct ViewSetup {
    engine::cameras::VirtualCamera* camera = nullptr;
    std::string title;     // on the view's tab
    std::string controls;  // the help line while it is chosen
  };

  std::array<ViewSetup, ViewCount> views;
  engine::ui::Text* tabsText = nullptr;
  engine::ui::Text* controlsText = nullptr;
  engine::SceneObject* joystickObject = nullptr;  // shown in the followers' view only
  engine::input::Joystick* joystick = nullptr;
  Skerry::BoatControls* boatControls = nullptr;
  Skerry::BoatPadControls* padControls = nullptr;
  Skerry::WaypointGizmos* gizmos = nullptr;
  Utilities::MaxLodOption* seaDetail = nullptr;  // stepped by the keys 9 and 0 too
  std::vector<engine::audio::AudioSource*> loops;  // started with the scene
  PlayerMovement* slalomMover = nullptr;
  SlalomFinish* slalomFinish = nullptr;
  engine::ui::CanvasGroup* slalomScreens = nullptr;  // the end screens' group

  static constexpr int kLiveCameraPriority = 30;
  static constexpr int kIdleCameraPriority = 5;

  void Select(int view);
  int view() const { return _view; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void refreshTexts();

  int _view = Slalom;
};

}  // namespace content
