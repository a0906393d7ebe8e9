#pragma once
namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace content {

// The audio manager with its four sources (children "Music", "Sfx", "ExtraSfx",
// "AnotherSfx") and every clip filled in, and beside it the scene's "FailScreenLoop" and
// "WinScreenLoop" (which play only in a scene with end screens). Clips must be loaded first (loadAudioClips).
engine::SceneObject& buildAudioManager(engine::Runtime& runtime);

}  // namespace content
