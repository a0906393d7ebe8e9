#pragma once
// The minimap under the place box: the course seen from above, with a dot for every racer.
// It maps the course's ground (x, z) into its own rectangle at one scale, north up, so the
// course keeps its shape, and moves each racer's dot there every frame. It goes at the finish,
// where the end screens come in.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class CanvasGroup;
class UiRect;
}

namespace UI {

class Minimap : public engine::Component {
 public:
  // Scene values: the racers (the player's first) and their dots, one each, in the same order.
  std::vector<engine::Transform*> racers;
  std::vector<engine::ui::UiRect*> dots;
  glm::vec2 groundMin{-100.0f};  // [Units: m] the course's extent on the ground (x, z)
  glm::vec2 groundMax{100.0f};
  glm::vec2 mapSize{160.0f};     // [Units: canvas units] the drawing area
  engine::ui::CanvasGroup* group = nullptr;  // the map's, hidden at the finish

  // Where a ground point shows, from the map's centre: one scale for both axes, the extent
  // centred in the area, +z up.
  static glm::vec2 MapPoint(glm::vec3 world, glm::vec2 groundMin, glm::vec2 groundMax,
                            glm::vec2 mapSize);

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  void ONRaceEnded();
};

}  // namespace UI
