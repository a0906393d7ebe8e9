#include "game/diagnostics/MaxLodOption.h"

#include <cmath>
#include <string>

#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"

namespace Utilities {

// The bias truncated toward zero. A bias above the control's range starts it at the top
// rather than at a level the buttons could never reach again (and a huge one would not fit
// an int at all).
void MaxLodOption::onStart() {
  const float bias = engine::render::QualitySettings::of(runtime()).lodBias();
  curlevel = bias >= float(kMaxLevel) ? kMaxLevel : bias > 0.0f ? int(std::trunc(bias)) : 0;
  if (displayText) displayText->setText(std::to_string(curlevel));
}

void MaxLodOption::IncreaseLevel() {
  if (curlevel <= kMaxLevel - 1) ++curlevel;
  Apply();
}

void MaxLodOption::DecreaseLevel() {
  if (curlevel >= 1) --curlevel;
  Apply();
}

void MaxLodOption::Apply() {
  engine::render::QualitySettings::of(runtime()).setLodBias(float(curlevel));
  if (displayText) displayText->setText(std::to_string(curlevel));
}

}  // namespace Utilities
