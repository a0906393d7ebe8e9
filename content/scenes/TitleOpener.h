#pragma once
// The start-up scene's way into the title menu, in place of the loader that opens the first
// race: the logo gets its time on screen, then it and the loading label make way for the
// menu. Coming back from a race the menu opens at once, over the sky alone.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace content {

class TitleOpener : public engine::Component {
 public:
  static constexpr float kLogoSeconds = 2.0f;  // [Units: s] as long as the loader waits

  std::vector<engine::SceneObject*> hiddenByMenu;  // the logo and the loading label

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  engine::Routine opening();
  void openMenu();
};

}  // namespace content
