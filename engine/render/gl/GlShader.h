#pragma once
// Compiling and linking one GL program from the source of its two stages: the one place that
// talks to the GL shader compiler, for the scene renderer and the UI overlay alike.
#include <epoxy/gl.h>

#include <string>

namespace engine::render {

// The linked program, or 0 with *error (if given) set to the first line of the compiler's or
// linker's log, prefixed by the stage that failed ("vertex: ...", "link: ...").
GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   std::string* error);

}  // namespace engine::render
