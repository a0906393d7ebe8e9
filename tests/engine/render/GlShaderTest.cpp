// The one shader compiler entry: a good pair links; a bad stage or a bad link is refused
// with one line that says which step failed.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "GlTestContext.h"
#include "engine/render/gl/GlShader.h"

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() { vUv = aPosition; gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
out vec4 outColour;
void main() { outColour = vec4(vUv, 0.0, 1.0); }
)";

TEST(GlShader, LinksAGoodPairAndNamesTheStepThatFails) {
  std::string error;
  const auto window = render_test::openGlWindow(error, 64, 64);
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;

  error.clear();
  const GLuint good = engine::render::linkProgram(kVertex, kFragment, &error);
  EXPECT_NE(good, 0u);
  EXPECT_EQ(error, "");
  EXPECT_EQ(glIsProgram(good), GL_TRUE);
  glDeleteProgram(good);

  struct Case {
    const char* name;
    std::string vertex;
    std::string fragment;
    const char* prefix;
  };
  const Case cases[] = {
      {"vertex typo", std::string(kVertex) + "this is not glsl", kFragment, "vertex: "},
      {"fragment typo", kVertex, std::string(kFragment) + "}", "fragment: "},
      // Each stage compiles alone; the fragment stage calls a function nobody defines.
      {"unresolved function", kVertex,
       "#version 330 core\nvec4 shade();\nout vec4 c;\nvoid main() { c = shade(); }\n", "link: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(engine::render::linkProgram(c.vertex, c.fragment, &why), 0u);
    EXPECT_EQ(why.rfind(c.prefix, 0), 0u) << why;
    EXPECT_GT(why.size(), std::string(c.prefix).size()) << "the driver's reason follows";
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  }
  EXPECT_EQ(engine::render::linkProgram("", "", nullptr), 0u);  // no error sink: no crash
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
