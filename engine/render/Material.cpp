/*
 * Keeps shader properties in one map, seeded from the shader's defaults, each entry tagged with
 * the type last written. Setters go through slot(), which creates or retypes an entry; getters go
 * through find(), which treats another type like a missing property, so a value set as a colour is
 * not returned by getVector(). Queue and pass lookups rely on the shader, so shader_ must stay
 * non-null.
 */
#include "engine/render/Material.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {
std::shared_ptr<Shader> shaderOrLit(std::string_view name) {
  if (auto s = Shader::find(name)) return s;
  log::warning("unknown shader \"" + std::string(name) + "\": using Lit");
  return Shader::find("Lit");
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
  // "Lit" must be registered by now, since the next line reads the defaults through the pointer.
  if (!shader_) shader_ = Shader::find("Lit");
  properties_ = shader_->defaults();
}

Material::Material(std::string_view shaderName) : Material(shaderOrLit(shaderName)) {}

void Material::setShader(std::shared_ptr<Shader> shader) {
  // Ignoring null keeps the current shader in place.
  if (!shader) return;
  shader_ = std::move(shader);
  // try_emplace adds only missing ids: values already set survive the switch, and so do properties
  // the new shader does not list.
  for (const auto& [id, value] : shader_->defaults()) properties_.try_emplace(id, value);
}

MaterialProperty& Material::slot(PropertyId id, PropertyType type) {
  MaterialProperty& p = properties_[id];
  // Only the tag is rewritten; the entry's other fields keep their earlier data.
  p.type = type;
  return p;
}

const MaterialProperty* Material::find(PropertyId id, PropertyType type) const {
  auto it = properties_.find(id);
  return it != properties_.end() && it->second.type == type ? &it->second : nullptr;
}

void Material::setFloat(PropertyId id, float v) {
  slot(id, PropertyType::Float).value.x = v;
}
void Material::setInt(PropertyId id, int v) {
  slot(id, PropertyType::Int).integer = v;
}
void Material::setColor(PropertyId id, const glm::vec4& c) {
  slot(id, PropertyType::Color).value = c;
}
void Material::setVector(PropertyId id, const glm::vec4& v) {
  slot(id, PropertyType::Vector).value = v;
}
void Material::setTexture(PropertyId id, std::shared_ptr<Texture> texture) {
  slot(id, PropertyType::Texture).texture = std::move(texture);
}
void Material::setMatrix(PropertyId id, const glm::mat4& m) {
  slot(id, PropertyType::Matrix).matrix = m;
}

float Material::getFloat(PropertyId id, float fallback) const {
  const MaterialProperty* p = find(id, PropertyType::Float);
  return p ? p->value.x : fallback;
}
int Material::getInt(PropertyId id, int fallback) const {
  const MaterialProperty* p = find(id, PropertyType::Int);
  return p ? p->integer : fallback;
}
glm::vec4 Material::getColor(PropertyId id, const glm::vec4& fallback) const {
  const MaterialProperty* p = find(id, PropertyType::Color);
  return p ? p->value : fallback;
}
glm::vec4 Material::getVector(PropertyId id, const glm::vec4& fallback) const {
  const MaterialProperty* p = find(id, PropertyType::Vector);
  return p ? p->value : fallback;
}
std::shared_ptr<Texture> Material::getTexture(PropertyId id) const {
  const MaterialProperty* p = find(id, PropertyType::Texture);
  // A null result can mean a missing id, another type or a texture set to null.
  return p ? p->texture : nullptr;
}
glm::mat4 Material::getMatrix(PropertyId id, const glm::mat4& fallback) const {
  const MaterialProperty* p = find(id, PropertyType::Matrix);
  return p ? p->matrix : fallback;
}

int Material::renderQueue() const {
  // 0 counts as an explicit queue; a negative value defers to the shader.
  return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue();
}

int Material::findPass(std::string_view lightMode) const {
  return shader_->findPass(lightMode);
}

}  // namespace engine::render
