#pragma once
// Private to engine/render: compiles the passes of shaders into GL programs (one per shader,
// pass, keyword set and instancing), and knows each program's uniforms by property id.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/PropertyId.h"

namespace engine::render {

class Material;
class Shader;

struct GlUniform {
  GLint location = -1;
  GLenum type = 0;
  bool engine = false;  // a wr_ uniform the backend fills itself
};

struct GlProgram {
  GLuint id = 0;
  std::unordered_map<PropertyId, GlUniform> uniforms;
  GLint location(PropertyId id) const {
    auto it = uniforms.find(id);
    return it == uniforms.end() ? -1 : it->second.location;
  }
};

class GlPrograms {
 public:
  ~GlPrograms() = default;
  // nullptr if the pass does not compile (logged once per variant).
  const GlProgram* get(const Shader& shader, int pass, const Material* material, bool instanced);
  // A program from raw stage bodies (full-screen passes), cached by name.
  const GlProgram* getRaw(const std::string& name, const char* vertexBody,
                          const char* fragmentBody);
  void release();

 private:
  const GlProgram* build(const std::string& key, const std::string& label,
                         const std::string& vertex, const std::string& fragment,
                         const std::vector<std::string>& defines);

  std::unordered_map<std::string, std::unique_ptr<GlProgram>> programs_;  // null: failed
};

}  // namespace engine::render
