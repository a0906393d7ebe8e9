/*
 * Holds the lookups behind shaders: passes by light mode, blend factors from material properties,
 * and shaders by name. The names live in one table for the whole process, guarded by a mutex and
 * filled with the built-ins on the first find(). Registering and unregistering both call find()
 * before they lock, so the built-ins are already in place.
 */
#include "engine/render/Shader.h"

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/render/BuiltinShaders.h"

namespace engine::render {

// The enum numbers 0 to 10 have no gaps, so a value that passes the check names a real factor; 11
// or -1 gives nullopt.
std::optional<BlendFactor> blendFactorFromInt(int value) {
  if (value < 0 || value > 10) return std::nullopt;
  return BlendFactor(value);
}

namespace {
std::optional<BlendFactor> blendProperty(const Material& material, PropertyId id) {
  auto it = material.properties().find(id);
  if (it == material.properties().end()) return std::nullopt;
  const MaterialProperty& p = it->second;
  if (p.type == PropertyType::Int) return blendFactorFromInt(p.integer);
  // Rounds instead of truncating, so a stored 4.9 reads as 5 (SrcAlpha), not 4.
  if (p.type == PropertyType::Float) return blendFactorFromInt(int(std::lround(p.value.x)));
  return std::nullopt;
}
}  // namespace

bool RenderState::materialBlend(const Material& material, BlendFactor& src,
                                BlendFactor& dst) const {
  if (!blendFromMaterial) return false;
  const auto s = blendProperty(material, srcBlendProperty);
  const auto d = blendProperty(material, dstBlendProperty);
  // Both factors must be valid before either output is written, so on false the caller's src and
  // dst are unchanged.
  if (!s || !d) return false;
  src = *s;
  dst = *d;
  return true;
}

std::string ShaderPass::tag(std::string_view key) const {
  auto it = tags.find(std::string(key));
  return it == tags.end() ? std::string() : it->second;
}

Shader::Shader(std::string name, std::vector<ShaderPass> passes, int renderQueue)
    : name_(std::move(name)), passes_(std::move(passes)), renderQueue_(renderQueue) {}

void Shader::setDefaultColor(PropertyId id, const glm::vec4& color) {
  MaterialProperty p;
  p.type = PropertyType::Color;
  p.value = color;
  defaults_[id] = p;
}

void Shader::setDefaultFloat(PropertyId id, float value) {
  MaterialProperty p;
  p.type = PropertyType::Float;
  p.value.x = value;
  defaults_[id] = p;
}

bool Shader::isMainLightMode(std::string_view lightMode) {
  return lightMode.empty() || lightMode == "Forward";
}

int Shader::findPass(std::string_view lightMode) const {
  const bool main = isMainLightMode(lightMode);
  for (size_t i = 0; i < passes_.size(); ++i) {
    // An untagged pass yields an empty mode, which counts as main just like "Forward"; the lowest
    // matching index wins.
    const std::string mode = passes_[i].tag("LightMode");
    if (main ? isMainLightMode(mode) : mode == lightMode) return int(i);
  }
  return -1;
}

namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
  bool builtinsAdded = false;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::shared_ptr<Shader> Shader::find(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (!r.builtinsAdded) {
    r.builtinsAdded = true;
    for (auto& s : builtinShaders()) r.shaders.emplace(s->name(), s);
  }
  auto it = r.shaders.find(std::string(name));
  return it == r.shaders.end() ? nullptr : it->second;
}

void Shader::registerShader(std::shared_ptr<Shader> shader) {
  find("");  // built-ins first, so a game shader of the same name replaces one
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The name is the key, so shader must not be null; an entry already under it is replaced.
  r.shaders[shader->name()] = std::move(shader);
}

void Shader::unregisterShader(std::string_view name) {
  // find() locks the same non-recursive mutex, so it has to return before the lock below is taken.
  find("");
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.shaders.erase(std::string(name));
  for (auto& s : builtinShaders())
    if (s->name() == name) r.shaders.emplace(s->name(), s);
}

}  // namespace engine::render
