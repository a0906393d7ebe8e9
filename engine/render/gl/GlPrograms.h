#pragma once
// Private to engine/render: compiles the passes of shaders into GL programs (one per shader,
// pass, keyword set and instancing), and knows each program's uniforms by property id.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <set>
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
  // The backend's camera stamp the engine's uniforms were last set for: a program keeps
  // its uniform values, so each draw after the first for that camera skips them.
  mutable uint64_t engineStamp = 0;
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
  const GlProgram* find(const Shader& shader, int pass, const Material* material,
                        bool instanced);
  const GlProgram* build(const std::string& key, const std::string& label,
                         const std::string& vertex, const std::string& fragment,
                         const std::vector<std::string>& defines);

  std::unordered_map<std::string, std::unique_ptr<GlProgram>> programs_;  // null: failed
  // get() by object identity first: building the name key costs allocations on every draw.
  // The keywords and the name are kept to notice a material or shader that changed or was
  // replaced at the same address.
  struct Recent {
    const Shader* shader;
    const Material* material;
    int pass;
    bool instanced;
    std::string shaderName;
    std::set<std::string> keywords;
    const GlProgram* program;
  };
  std::vector<Recent> recent_;
};

}  // namespace engine::render
