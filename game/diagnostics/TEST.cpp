/*
 * Gives the component's two lifecycle overrides empty bodies, changing no state.
 */
#include "game/diagnostics/TEST.h"

namespace Utilities {

void TEST::onStart() {}

void TEST::onUpdate() {}

}  // namespace Utilities
