#pragma once
namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace content {

// The audio manager with its four sources (children "Music", "Sfx", "ExtraSfx",
// "AnotherSfx") and every clip filled in. Clips must be loaded first (loadAudioClips).
engine::SceneObject& buildAudioManager(engine::Runtime& runtime);

}  // namespace content
