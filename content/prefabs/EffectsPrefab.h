#pragma once
// The race's event-driven effects and the nitro look of the picture.
namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace content {

// Builds the effects manager (smoke on obstacle hits at child 0, kick starburst at child 1),
// the player's splash (landing and nitro start) under `player`, and the nitro look: a global
// post-processing volume at child 1 of a VolumeSwitcher object, weight 0 until a boost.
void buildEffects(engine::Runtime& runtime, engine::SceneObject& player);

}  // namespace content
