#pragma once
// Fades its object's canvas group out while its rect on the screen meets the letters of any
// of some texts, or one of some HUD panels, and back in once they part: an opponent's name
// plate behind the count-down's big "3", "2", "1", "GO!" or a cheer's "Wowww!", or over the
// minimap and the place box, whose figures matter more than a name. A text that is hidden,
// empty or faded out hides nothing; nor does a panel that is hidden or faded out.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ScreenRect.h"

namespace engine::ui {
class CanvasGroup;
class Text;
class UiRect;
}  // namespace engine::ui

namespace UI {

class ClearOfText : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.15f;  // [Units: s] out, and again in
  static constexpr float kPadding = 10.0f;      // [Units: px] around the letters
  static constexpr float kSeenAlpha = 0.05f;    // [Limit: 0..1] a fainter text hides nothing

  std::vector<engine::ui::Text*> texts;     // scene value: the texts to keep clear of
  std::vector<engine::ui::UiRect*> panels;  // scene value: the panels to keep clear of

  // The text's letters on the screen as the last layout placed them; none while it shows
  // nothing.
  static bool letters(const engine::ui::Text& text, engine::ui::ScreenRect& out);
  // The panel's rect on the screen as the last layout placed it; none while it is hidden or
  // its canvas groups fade it out.
  static bool shown(const engine::ui::UiRect& panel, engine::ui::ScreenRect& out);
  bool behindText() const { return _behind; }

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  engine::ui::CanvasGroup* _group = nullptr;
  bool _behind = false;
};

}  // namespace UI
