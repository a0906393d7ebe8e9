#pragma once
// The build list of scenes and the active scene's build index.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// How much of each frame background loading may take.
enum class LoadingPriority { Low, BelowNormal, Normal, High };

struct SceneDefinition {
  std::string name;
  std::function<void(Runtime&)> build;  // creates the scene's objects
};

class SceneManager {
 public:
  static constexpr int kPersistentScene = -1;

  int add(SceneDefinition scene);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  const SceneDefinition& scene(int index) const { return scenes_.at(index); }
  int activeSceneIndex() const { return active_; }

  // The load happens at the end of the current frame and replaces every loaded scene.
  // Returns false (and loads nothing) for an index outside the build list.
  bool loadScene(int index);
  std::optional<int> pendingLoad() const { return pending_; }

  // Scene loads here are synchronous, so this is only kept, for loading screens that lower
  // it while they show and a port whose loads run in the background.
  LoadingPriority backgroundLoadingPriority = LoadingPriority::Normal;

 private:
  friend class Runtime;
  std::vector<SceneDefinition> scenes_;
  int active_ = -1;
  std::optional<int> pending_;
};

}  // namespace engine
