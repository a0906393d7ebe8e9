#pragma once
// Moves a HUD element to another place while the screen is taller than wide, where the
// landscape layout would put it under another element (the speed bar over the joystick), and
// there keeps it clear of that element whatever its size and side: when the two would meet
// (a big HUD, the joystick on the same side) it rises over it.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine::ui {
class UiRect;
}

namespace UI {

class PortraitPlacement : public engine::Component {
 public:
  // Scene values: the element's rect in portrait; the landscape one is what it starts with.
  glm::vec2 portraitAnchor{0.5f, 0.0f};    // [Units: fraction of the parent rect] [Limit: 0..1]
  glm::vec2 portraitPivot{0.5f, 0.0f};     // [Units: fraction of this rect] [Limit: 0..1]
  glm::vec2 portraitPosition{0.0f, 0.0f};  // [Units: canvas units, y up]
  engine::ui::UiRect* clearOf = nullptr;   // in portrait, never on this one (none: anywhere)
  float clearance = 12.0f;                 // [Units: canvas units] [Limit: >= 0] between them

  bool portrait() const { return _portrait; }
  float lift() const { return _lift; }  // [Units: canvas units] risen over `clearOf` by this

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, position;
  };
  void apply(const Placement& p);
  void keepClear();

  engine::ui::UiRect* _rect = nullptr;
  engine::ui::UiRect* _screen = nullptr;  // the topmost laid-out rect: the canvas
  Placement _landscape{};
  bool _portrait = false;
  float _lift = 0.0f;
};

}  // namespace UI
