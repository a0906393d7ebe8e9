#pragma once
// Sprites painted once per runtime and shared by every image that shows them: a HUD or a
// menu built again for each race reuses the panels painted for the first. The runtime owns
// them, so none outlives its runtime or carries over from one test's runtime into the next.
//
//   image.sprite = SpriteCache::of(r).get("Hud/Panel", [] {
//     return SpritePainter::roundedPanel(64, 64, 16.0f, fill, edge);
//   });
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FrameOrder.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class SpriteCache : public RuntimeSystem {
 public:
  // The runtime's cache, added on first use.
  static SpriteCache& of(Runtime& runtime);

  // The sprite kept under `name`, painted by `paint` (returning a pointer to a Sprite) the
  // first time the name is asked for. One name, one picture: the caller names what it paints.
  template <class Paint>
  std::shared_ptr<const Sprite> get(std::string_view name, Paint&& paint) {
    auto it = sprites_.find(name);
    if (it == sprites_.end())
      it = sprites_.emplace(std::string(name), std::shared_ptr<const Sprite>(paint())).first;
    return it->second;
  }
  size_t size() const { return sprites_.size(); }

  void onPhase(FramePhase, Runtime&) override {}

 private:
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace engine::ui
