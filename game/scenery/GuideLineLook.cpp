#include "game/scenery/GuideLineLook.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"

namespace Utilities {

void GuideLineLook::onLateUpdate() {
  auto* line = getComponent<engine::render::LineRenderer>();
  if (!line || !line->material) return;
  static constexpr engine::render::PropertyId isOn = engine::render::propertyId("_isOn");
  const bool lit = line->material->getInt(isOn) != 0;
  line->setColor(lit ? glm::vec4(0.486f, 0.988f, 0.0f, 0.95f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
  line->setWidth(lit ? 1.6f : 1.0f);
}

}  // namespace Utilities
