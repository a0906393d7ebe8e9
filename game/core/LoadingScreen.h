#pragma once
// The loading label: shows a loading fraction as a percentage, and keeps background
// loading at low priority while the screen is up so the logo animation stays smooth.
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

class LoadingScreen : public engine::Component {
 public:
  engine::ui::Text* loadingText = nullptr;  // may be left empty

  // [Limit: 0..1] 0.5 shows "50% Loading...".
  void SetLoad(float load);
  // The label text for a fraction.
  static std::string LoadText(float load);

 protected:
  void onEnable() override;
  void onDestroy() override;
};
