#pragma once
// A settings control for the level-of-detail bias: a label between a minus and a plus
// button (their clicks call DecreaseLevel and IncreaseLevel) that steps the engine's bias
// in whole numbers from 0 to 7 and shows it.
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Utilities {

class MaxLodOption : public engine::Component {
 public:
  static constexpr int kMaxLevel = 7;

  engine::ui::Text* displayText = nullptr;  // scene value: shows the current level

  // Bound to the plus button: one step up, at most kMaxLevel; the bias follows.
  void IncreaseLevel();
  // Bound to the minus button: one step down, at least 0; the bias follows.
  void DecreaseLevel();

 protected:
  void onStart() override;

 private:
  void Apply();

  int curlevel = 0;  // [Limit: 0..kMaxLevel] the bias as a whole number
};

}  // namespace Utilities
