#pragma once
// Lays an end screen's card beside the standings so that both read: the standings on the
// left, the card on the right, the pair centred on the canvas and shrunk to fit its width and
// the height the screen leaves free above and below (its bands, its title and its button).
// In a canvas shorter than the one the screen was made for, the card's elements anchored at the
// middle go down with those anchored at the top, so that the face stays under the best time.
// It only moves anchors and sizes: the screen's own entry and the standings' slide-in still
// run on their anchored positions and scales. The standings glide over once the screen
// shows, and the dimming behind them fades out, since the screen brings its own.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
class UiRect;
}  // namespace engine::ui

namespace UI {

class EndCardLayout : public engine::Component {
 public:
  static constexpr float kGap = 24.0f;       // [Units: canvas units] between the two
  static constexpr float kMargin = 16.0f;    // [Units: canvas units] to the canvas edges
  static constexpr float kMoveSeconds = 0.5f;  // [Units: s] the standings' glide

  // Where the pair goes: offsets of the two centres from the canvas centre (canvas units,
  // y up) and the one scale both take.
  struct Fit {
    float scale = 1.0f;              // [Limit: 0..1]
    glm::vec2 standings{0.0f};       // [Units: canvas units] centre of the standings
    float cardX = 0.0f;              // [Units: canvas units] centre line of the card
  };
  // The pair in a canvas of `canvas` units: `standings` and `card` sizes at scale 1, the
  // card's column kept clear of nothing but the canvas edges, the standings' of `keepTop`
  // and `keepBottom` too.
  static Fit fit(glm::vec2 canvas, glm::vec2 standings, glm::vec2 card, float keepTop,
                 float keepBottom);

  // Scene values. The card's elements all sit on the canvas's vertical centre line
  // (anchor x 0.5); their heights stay where the screen put them.
  engine::ui::UiRect* standings = nullptr;   // the standings panel; none: nothing moves
  engine::ui::Image* standingsDim = nullptr;  // the dimming under it, faded out
  std::vector<engine::ui::UiRect*> card;
  float cardWidth = 540.0f;  // [Units: canvas units] [Limit: > 0] the card's widest element
  float keepTop = kMargin;     // [Units: canvas units] [Limit: >= 0] over the standings
  float keepBottom = kMargin;  // [Units: canvas units] [Limit: >= 0] under the standings
  float designHeight = 720.0f;  // [Units: canvas units] [Limit: > 0] the canvas the card was made for

  // 0 while the screen is hidden, 1 once the standings have moved beside its card.
  float progress() const { return _progress; }

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  bool shown() const;
  static void keepMiddleUnderTop(engine::ui::UiRect& rect, const engine::ui::UiRect& canvas,
                                 float drop, float scale);

  float _progress = 0.0f;
  float _dimAlpha = 0.0f;  // the dimming's own alpha, as the scene set it
  std::vector<float> _anchorY;  // each card element's own anchor height, as the scene set it
};

}  // namespace UI
