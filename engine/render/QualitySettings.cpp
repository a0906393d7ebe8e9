/*
 * Holds a runtime's quality level as an index into a replaceable list of names and maps that index
 * to a particle share. Level changes go through setLevel, which keeps the index in range.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <array>

#include "engine/core/Runtime.h"

namespace engine::render {

namespace {

const std::vector<std::string>& defaultNames() {
  static const std::vector<std::string> names{"Low", "Medium", "High"};
  return names;
}

// Per level, cheapest first; levels past these draw every particle.
constexpr std::array<float, 3> kParticleShares{0.5f, 0.75f, 1.0f};

}  // namespace

QualitySettings& QualitySettings::of(Runtime& runtime) {
  if (auto* settings = runtime.system<QualitySettings>()) return *settings;
  return runtime.addSystem<QualitySettings>();
}

QualitySettings::QualitySettings() : levelNames_(defaultNames()) {}

void QualitySettings::setLevelNames(std::vector<std::string> names) {
  levelNames_ = std::move(names);
  // Must follow the assignment, as the clamp reads the new list: level 2 with two names becomes 1.
  setLevel(level_);
}

void QualitySettings::setLevel(int level) {
  const int last = static_cast<int>(levelNames_.size()) - 1;
  // An empty list makes last -1; raising it to 0 keeps clamp's bounds in order, which it requires.
  level_ = std::clamp(level, 0, std::max(last, 0));
}

const std::string& QualitySettings::levelName() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return level_ < static_cast<int>(levelNames_.size()) ? levelNames_[level_] : none;
}

int QualitySettings::levelIndex(const std::string& name) const {
  const auto it = std::find(levelNames_.begin(), levelNames_.end(), name);
  return it == levelNames_.end() ? -1 : static_cast<int>(it - levelNames_.begin());
}

// Written so that NaN, which fails the comparison, also becomes 0.
void QualitySettings::setLodBias(float bias) { lodBias_ = bias > 0.0f ? bias : 0.0f; }

float QualitySettings::particleShare() const { return particleShare(level_); }

// Shares follow the index, not the name, so renaming levels leaves them unchanged.
float QualitySettings::particleShare(int level) const {
  if (level < 0) return kParticleShares.front();
  if (level >= static_cast<int>(kParticleShares.size())) return 1.0f;
  return kParticleShares[level];
}

}  // namespace engine::render
