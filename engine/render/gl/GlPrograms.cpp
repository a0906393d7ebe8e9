#include "engine/render/gl/GlPrograms.h"

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {

GLuint compile(GLenum stage, const std::string& source, std::string& log) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {};
    glGetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
    log = buffer;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

}  // namespace

const GlProgram* GlPrograms::get(const Shader& shader, int pass, const Material* material,
                                 bool instanced) {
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
  GLuint vs = compile(GL_VERTEX_SHADER, shaderPrelude(true, defines) + vertex, error);
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, shaderPrelude(false, defines) + fragment, error) : 0;
  GLuint id = 0;
  if (vs && fs) {
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buffer[2048] = {};
      glGetProgramInfoLog(id, sizeof buffer, nullptr, buffer);
      error = buffer;
      glDeleteProgram(id);
      id = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!id) {
    log::error("shader " + label + " does not build: " + firstLine(error));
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
    if (auto b = n.find('['); b != std::string::npos) n.resize(b);
    GlUniform u;
    u.location = glGetUniformLocation(id, n.c_str());
    u.type = type;
    u.engine = n.rfind("wr_", 0) == 0;
    program->uniforms[propertyId(n)] = u;
  }
  const GlProgram* out = program.get();
  programs_[key] = std::move(program);
  return out;
}

void GlPrograms::release() {
  for (auto& [key, p] : programs_)
    if (p) glDeleteProgram(p->id);
  programs_.clear();
}

}  // namespace engine::render
