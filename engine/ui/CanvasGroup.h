#pragma once
// Fades and gates a whole subtree: alphas multiply down the tree; a group that is not
// interactable (or an ancestor's) makes every button under it deaf, and one that does not
// block the pointer lets it through to whatever is underneath.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;  // [Limit: 0..1] 0 hides, 1 shows
  bool interactable = true;
  bool blocksPointer = true;
  // Starts a new chain: the groups above do not fade or gate this subtree.
  bool ignoreParentGroups = false;
};

}  // namespace engine::ui
