#pragma once
// Fades a picture out once as its scene starts (a curtain over the first frame), then hides
// its object for good.
#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

namespace Utilities {

class AlphaFade : public engine::Component {
 public:
  static constexpr float kFadeTime = 0.25f;  // [Units: s]

 protected:
  void onStart() override;

 private:
  engine::Routine AlphaFadeRoutine();

  engine::ui::Image* _image = nullptr;
};

}  // namespace Utilities
