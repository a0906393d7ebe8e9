#pragma once
// Keeps the big messages off the player's rider. Each frame the craft's model with its rider
// is seen as a box on the screen; the centre-top messages (the count-down, "Wowww!", the
// cheers and warnings) move up out of its way (under it when the top of the screen is too
// near), and the hit picture ("WHAM!") takes the first of its places around the kicked
// opponent's point that covers neither the rider nor a message. Only where they are drawn
// changes: the messages' words and timing, and the picture's point, choice and pop, stay as
// the game sets them.
#include <array>
#include <vector>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenRect.h"

namespace engine::ui {
class Text;
class UiRect;
}  // namespace engine::ui

namespace UI {

class RiderClearance : public engine::Component {
 public:
  static constexpr float kPadding = 12.0f;  // [Units: px] between a message and the rider
  static constexpr int kSpotCount = 4;

  engine::ObjectHandle model;                 // the player's jet-ski model, rider included
  glm::vec3 boxMin{-0.8f, -0.3f, -1.5f};      // [Units: m, model frame] hull and rider
  glm::vec3 boxMax{0.8f, 2.3f, 1.5f};         // [Units: m, model frame]
  std::vector<engine::ui::Text*> messages;    // big type at the top centre
  engine::ui::UiRect* picture = nullptr;      // the hit picture, pinned to its point

  // How far (px, y down: negative is up) a message whose letters cover `ink` moves to clear
  // `rider`: up while its top stays at or under `top`, else down while its bottom stays at or
  // over `bottom`, else as high as it may go.
  static float messageShift(const engine::ui::ScreenRect& ink,
                            const engine::ui::ScreenRect& rider, float top, float bottom);
  // The picture's places around its point `at` (px, y down), a picture of `size` px: over the
  // point, beside it away from the rider, over the rider, beside the rider. Each is the rect
  // the picture covers there.
  static std::array<engine::ui::ScreenRect, kSpotCount> spots(glm::vec2 at, glm::vec2 size,
                                                               const engine::ui::ScreenRect& rider);
  // The first spot inside `screen` that clears the rider and the messages shown, the
  // `previous` one first while it still does; else the one that covers least of them.
  static int chooseSpot(const std::array<engine::ui::ScreenRect, kSpotCount>& spots,
                        const engine::ui::ScreenRect& screen, const engine::ui::ScreenRect& rider,
                        const std::vector<engine::ui::ScreenRect>& shown, int previous);

  // The rider's box on the screen as the main camera sees it now, in window pixels of a
  // window `windowHeight` px high; none when any of it is behind the camera.
  std::optional<engine::ui::ScreenRect> riderRect(float windowHeight) const;

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  void clearMessage(size_t i, const engine::ui::ScreenRect& rider);
  void clearPicture(const engine::ui::ScreenRect& rider);
  static std::optional<engine::ui::ScreenRect> ink(const engine::ui::Text& text);

  std::vector<glm::vec2> _homes;  // [Units: canvas units] the messages' own anchored positions
  int _spot = 0;
};

}  // namespace UI
