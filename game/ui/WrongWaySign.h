#pragma once
// "WRONG WAY" over the race: shown when the player's craft has headed against the course for
// more than a second during the race, and faded out again once it turns back. It only looks:
// nothing in the race reads it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class CanvasGroup;
}

namespace UI {

class WrongWaySign : public engine::Component {
 public:
  static constexpr float kShowAfterSeconds = 1.0f;  // [Units: s] heading the wrong way
  // Heading more than about 105 degrees off the course's direction is the wrong way.
  static constexpr float kAgainstCosine = -0.26f;  // [Limit: -1..0]
  static constexpr float kFadeSeconds = 0.25f;     // [Units: s] in and out

  struct Station {
    glm::vec3 position{0.0f};  // [Units: m] on the course's centre line
    glm::vec3 tangent{0.0f, 0.0f, 1.0f};  // unit, the course's driving direction
  };
  std::vector<Station> course;  // along the lap, closed
  engine::Transform* craft = nullptr;
  engine::ui::CanvasGroup* group = nullptr;  // the sign, faded by its alpha

  bool shown() const { return _shown; }
  // Whether `forward` at `position` heads against the course (tested on its own).
  bool headsAgainst(glm::vec3 position, glm::vec3 forward) const;
  // The station nearest `position` on the ground (course not empty): the first of the
  // closest, as a scan of every station finds it, but skipping runs of stations whose box
  // lies farther off than the best so far.
  const Station& nearestStation(glm::vec3 position) const;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart() { _racing = true; }
  void ONRaceEnded() { _racing = false; }

  void indexCourse() const;

  bool _racing = false;
  bool _shown = false;
  float _againstFor = 0.0f;  // [Units: s]

  // The course in runs of kRun stations, each with its ground box, made at the first look
  // (again when the list is replaced or resized; stations moved in place are not seen).
  static constexpr size_t kRun = 16;
  struct RunBox {
    glm::vec2 min, max;  // [Units: m] x and z
  };
  mutable std::vector<RunBox> _runs;
  mutable const Station* _indexedData = nullptr;
  mutable size_t _indexedSize = 0;
  mutable size_t _lastNearest = 0;  // where the next look starts: the craft moves little
};

}  // namespace UI
