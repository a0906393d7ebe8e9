/*
 * Builds a GL program from two source strings, and needs a current GL context to do it. Both
 * stages go through the same compile helper, then the results are attached to one program and
 * linked. Each failure path deletes the objects made so far, so the caller receives either a
 * linked program to own or 0 with nothing left to release.
 */
#include "engine/render/gl/GlShader.h"

#include <vector>

namespace engine::render {
namespace {

// A multi-line driver log would break the one-line diagnostics; its first line names the fault.
std::string firstLine(const std::vector<char>& log) {
  const std::string text(log.data());
  // A log without a newline makes find() return npos, and substr then keeps the whole text.
  return text.substr(0, text.find('\n'));
}

GLuint compile(GLenum stage, const std::string& source, std::string* error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The extra zero byte keeps the buffer a terminated string even when the reported length is 0.
  std::vector<char> log(std::size_t(length) + 1, '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  if (error) *error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + firstLine(log);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   std::string* error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    // The vertex stage has already compiled here and would leak without this delete.
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);  // flagged only: they go with the program
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(std::size_t(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    if (error) *error = "link: " + firstLine(log);
    glDeleteProgram(program);
    program = 0;
  }
  return program;
}

}  // namespace engine::render
