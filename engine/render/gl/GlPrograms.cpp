/*
 * Turns a shader pass and its variant (keywords, instancing) into a linked GL program with a table
 * of its active uniforms. A lookup first scans a short list of recent requests by object address;
 * on a miss it builds a string key for the owning map, and only a miss there compiles. Both caches
 * keep a failed build as null, so a broken variant is not compiled again on the next draw. The
 * recent list borrows raw pointers from the map, which is why release empties both.
 */
#include "engine/render/gl/GlPrograms.h"

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlShader.h"

namespace engine::render {

const GlProgram* GlPrograms::get(const Shader& shader, int pass, const Material* material,
                                 bool instanced) {
  static const std::set<std::string> kNoKeywords;
  const std::set<std::string>& keywords = material ? material->keywords() : kNoKeywords;
  for (const Recent& r : recent_)
    if (r.shader == &shader && r.material == material && r.pass == pass &&
        r.instanced == instanced && r.keywords == keywords && r.shaderName == shader.name())
      return r.program;
  const GlProgram* program = find(shader, pass, material, instanced);
  constexpr size_t kRecent = 64;  // more than the materials of a race frame
  // Entries leave in order of insertion, not of use: the 65th distinct request drops the first,
  // which then costs one string lookup to return, not a compile.
  if (recent_.size() >= kRecent) recent_.erase(recent_.begin());
  recent_.push_back({&shader, material, pass, instanced, shader.name(), keywords, program});
  return program;
}

const GlProgram* GlPrograms::find(const Shader& shader, int pass, const Material* material,
                                  bool instanced) {
  // Instanced pass 0 of a shader "Car" with keyword FOG gives "Car#0#I|FOG@" and the address. The
  // keyword set iterates in sorted order, so equal sets give equal keys.
  std::string key = shader.name() + "#" + std::to_string(pass) + (instanced ? "#I" : "#");
  std::vector<std::string> defines;
  if (instanced) defines.push_back("INSTANCING");
  if (material)
    for (const std::string& k : material->keywords()) {
      key += "|" + k;
      defines.push_back(k);
    }
  // The shader object's address too: a game may register a new shader under an old name.
  key += "@" + std::to_string(reinterpret_cast<uintptr_t>(&shader));
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second.get();
  const ShaderPass& p = shader.pass(size_t(pass));
  return build(key, shader.name() + " pass " + std::to_string(pass), p.vertexSource,
               p.fragmentSource, defines);
}

const GlProgram* GlPrograms::getRaw(const std::string& name, const char* vertexBody,
                                    const char* fragmentBody) {
  auto it = programs_.find(name);
  if (it != programs_.end()) return it->second.get();
  return build(name, name, vertexBody, fragmentBody, {});
}

const GlProgram* GlPrograms::build(const std::string& key, const std::string& label,
                                   const std::string& vertex, const std::string& fragment,
                                   const std::vector<std::string>& defines) {
  std::string error;
  const GLuint id = linkProgram(shaderPrelude(true, defines) + vertex,
                                shaderPrelude(false, defines) + fragment, &error);
  if (!id) {
    log::error("shader " + label + " does not build: " + error);
    programs_[key] = nullptr;
    return nullptr;
  }
  auto program = std::make_unique<GlProgram>();
  program->id = id;
  GLint count = 0;
  glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id, GLuint(i), sizeof name, nullptr, &size, &type, name);
    std::string n = name;
    // GL reports an array as "name[0]"; cut at the bracket, it is found by its plain name, whose
    // location is that of element 0.
    if (auto b = n.find('['); b != std::string::npos) n.resize(b);
    GlUniform u;
    u.location = glGetUniformLocation(id, n.c_str());
    u.type = type;
    u.engine = n.rfind("wr_", 0) == 0;
    program->uniforms[propertyId(n)] = u;
  }
  const GlProgram* out = program.get();
  // The move and later rehashes leave the GlProgram at its heap address, so pointers handed out
  // stay good until release.
  programs_[key] = std::move(program);
  return out;
}

void GlPrograms::release() {
  for (auto& [key, p] : programs_)
    if (p) glDeleteProgram(p->id);
  programs_.clear();
  recent_.clear();
}

}  // namespace engine::render
