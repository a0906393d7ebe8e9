#pragma once
// A material: a shader plus named properties (float, int, colour, vector, texture, matrix)
// set by property id, a render queue and keywords. Materials are shared by pointer; a
// renderer's material() makes it a copy of its own (MeshRenderer::material()).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/PropertyId.h"

namespace engine::render {

class Shader;
class Texture;

enum class PropertyType { Float, Int, Color, Vector, Texture, Matrix };

struct MaterialProperty {
  PropertyType type = PropertyType::Float;
  glm::vec4 value{0.0f};  // float in x; colour and vector in xyzw
  int integer = 0;
  glm::mat4 matrix{1.0f};
  std::shared_ptr<Texture> texture;
};

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  // By built-in or registered shader name; an unknown name falls back to "Lit" with a warning.
  explicit Material(std::string_view shaderName);

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void setShader(std::shared_ptr<Shader> shader);

  std::string name;

  void setFloat(PropertyId id, float v);
  void setInt(PropertyId id, int v);
  void setColor(PropertyId id, const glm::vec4& c);
  void setVector(PropertyId id, const glm::vec4& v);
  void setTexture(PropertyId id, std::shared_ptr<Texture> texture);
  void setMatrix(PropertyId id, const glm::mat4& m);

  bool hasProperty(PropertyId id) const { return properties_.count(id) != 0; }
  float getFloat(PropertyId id, float fallback = 0.0f) const;
  int getInt(PropertyId id, int fallback = 0) const;
  glm::vec4 getColor(PropertyId id, const glm::vec4& fallback = glm::vec4(1.0f)) const;
  glm::vec4 getVector(PropertyId id, const glm::vec4& fallback = glm::vec4(0.0f)) const;
  std::shared_ptr<Texture> getTexture(PropertyId id) const;
  glm::mat4 getMatrix(PropertyId id, const glm::mat4& fallback = glm::mat4(1.0f)) const;
  const std::unordered_map<PropertyId, MaterialProperty>& properties() const { return properties_; }

  // -1 (the default) uses the shader's queue.
  void setRenderQueue(int queue) { renderQueue_ = queue; }
  int renderQueue() const;

  void enableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
  void disableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
  void setKeyword(const std::string& keyword, bool on) {
    on ? enableKeyword(keyword) : disableKeyword(keyword);
  }
  bool isKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
  const std::set<std::string>& keywords() const { return keywords_; }

  // The pass drawn for a LightMode tag ("" the main pass), or -1.
  int findPass(std::string_view lightMode) const;

 private:
  MaterialProperty& slot(PropertyId id, PropertyType type);
  const MaterialProperty* find(PropertyId id, PropertyType type) const;

  std::shared_ptr<Shader> shader_;
  std::unordered_map<PropertyId, MaterialProperty> properties_;
  std::set<std::string> keywords_;
  int renderQueue_ = -1;
};

// Property ids the built-in shaders read.
namespace props {
constexpr PropertyId Color = propertyId("_Color");
constexpr PropertyId MainTex = propertyId("_MainTex");
constexpr PropertyId EmissionColor = propertyId("_EmissionColor");
constexpr PropertyId Glossiness = propertyId("_Glossiness");
}  // namespace props

}  // namespace engine::render
