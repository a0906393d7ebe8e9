#pragma once
// The graphics quality levels of a runtime: an ordered list of level names, the current
// level, the level-of-detail bias and, per level, the share of particles emitted. Renderers
// read it to decide how much to draw; nothing that moves the race may read it, so a race
// plays the same at every level.
//
// One per runtime (a service it owns, so every test's runtime starts from the defaults).
// Main thread only. The game's settings set the level before the first scene loads and
// whenever the player changes it. Until then it is High: everything drawn as authored.
#include <string>
#include <vector>

#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
}

namespace engine::render {

class QualitySettings : public RuntimeSystem {
 public:
  // The project's levels, cheapest first.
  static constexpr int kLow = 0;
  static constexpr int kMedium = 1;
  static constexpr int kHigh = 2;

  // The runtime's settings, added with the defaults on first use.
  static QualitySettings& of(Runtime& runtime);

  QualitySettings();

  // The names of the levels, in level order ("Low", "Medium", "High" by default).
  const std::vector<std::string>& levelNames() const { return levelNames_; }
  // Replaces the list; the level is clamped into the new list (0 for an empty one).
  void setLevelNames(std::vector<std::string> names);

  int level() const { return level_; }  // index into levelNames()
  // Clamped into [0, levelNames().size() - 1].
  void setLevel(int level);
  // The current level's name; empty when there are no names.
  const std::string& levelName() const;
  // The index of the level named exactly `name` (case-sensitive), or -1.
  int levelIndex(const std::string& name) const;

  float lodBias() const { return lodBias_; }  // [Limit: >= 0] 1 = as authored
  // Negative values become 0.
  void setLodBias(float bias);

  // The share of its authored count a particle system emits at the current level:
  // Low 0.5, Medium 0.75, High 1; 1 for any level past the third.
  float particleShare() const;  // [Limit: (0, 1]]
  float particleShare(int level) const;

  void onPhase(FramePhase, Runtime&) override {}

 private:
  std::vector<std::string> levelNames_;
  int level_ = kHigh;
  float lodBias_ = 1.0f;
};

}  // namespace engine::render
