#pragma once
// The hit picture: a sticker-like effect text that pops up over an opponent the player has
// kicked, at the moment the opponent reacts and the kick sounds.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Image;
class Sprite;
class UiRect;
}  // namespace engine::ui

namespace UI {

class HitEffectController : public engine::Component {
 public:
  static constexpr float kRevealDelay = 0.4f;  // [Units: s] the opponent's reaction delay
  static constexpr float kPopTime = 0.25f;     // [Units: s] grow, and again shrink
  static constexpr float kHoldTime = 1.0f;     // [Units: s] fully shown

  // Scene value: the pictures to choose from; an empty list shows nothing.
  std::vector<std::shared_ptr<const engine::ui::Sprite>> effectTextSprites;

  void ONOpponentKicked(glm::vec3 position);

 protected:
  void onStart() override;

 private:
  engine::Routine EffectShowUpRoutine();
  void setScale(float s);
  bool placeAt(const glm::vec3& world);

  engine::ui::Image* _effectImage = nullptr;
  engine::Camera* _camera = nullptr;
  engine::ui::UiRect* _imageRect = nullptr;
  engine::RoutineHandle _showUp;
};

}  // namespace UI
