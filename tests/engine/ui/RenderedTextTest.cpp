#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Overlay.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using namespace engine::ui;
using ui_test::element;
using ui_test::screenCanvas;

namespace {

// A hidden window with a GL 3.3 core context: under Xvfb, or through EGL when there is no
// display.
class GlContext {
 public:
  GlContext() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    window_ = SDL_CreateWindow("ui test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
  }
  ~GlContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // No SDL_Quit: it unloads the GL driver, whose few allocations kept until exit would
    // then show up in the leak checker from an unknown module.
  }
  bool ok() const { return context_ != nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// An RGBA framebuffer of its own, so the test does not depend on the window's.
class Target {
 public:
  Target(int w, int h) : w_(w), h_(h) {
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  }
  ~Target() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &colour_);
  }
  bool complete() const {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // Rows top to bottom, like the window.
  std::vector<glm::u8vec4> read() const {
    std::vector<glm::u8vec4> px(size_t(w_) * size_t(h_));
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<glm::u8vec4> flipped(px.size());
    for (int y = 0; y < h_; ++y)
      std::copy_n(&px[size_t(h_ - 1 - y) * size_t(w_)], w_, &flipped[size_t(y) * size_t(w_)]);
    return flipped;
  }

 private:
  int w_, h_;
  GLuint colour_ = 0, fbo_ = 0;
};

bool near(glm::u8vec4 a, glm::u8vec4 b, int tol) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(a[i]) - int(b[i])) > tol) return false;
  return true;
}

}  // namespace

TEST(UiRendered, ATextLabelIsDrawnWithItsOutlineIntoTheFramebuffer) {
  GlContext gl;
  if (!gl.ok()) GTEST_SKIP() << "no GL 3.3 context here: " << SDL_GetError();
  constexpr int W = 320, H = 180;  // a quarter of the reference: scale 0.25
  Target target(W, H);
  ASSERT_TRUE(target.complete());

  Runtime r;
  auto& canvas = screenCanvas(r);
  UiRect& rect =
      element(r, canvas, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1200, 600});
  auto& text = rect.object().addComponent<Text>();
  text.text = "GO!";
  text.fontSize = 400;     // 100 px on this target
  text.outlineWidth = 16;  // 4 px
  text.outlineColour = {0.043f, 0.114f, 0.227f, 1.0f};  // navy, as the game's type
  UiSystem& ui = UiSystem::of(r);
  std::string error;
  const auto painter = engine::render::createGlOverlayPainter(&error);
  ASSERT_TRUE(painter) << error;
  const engine::render::OverlayContext frame{W, H, nullptr, painter.get()};

  const glm::u8vec4 sky{61, 143, 224, 255};  // #3d8fe0
  glClearColor(sky.x / 255.f, sky.y / 255.f, sky.z / 255.f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ui.draw(frame);
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  const std::vector<glm::u8vec4> px = target.read();

  // Where the draw list says the white fill lies, the framebuffer must be white, and the
  // navy outline must appear around it; the far corners stay sky.
  int white = 0, navy = 0, whiteOutsideLabel = 0;
  const ScreenRect box = rect.screenRect();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const glm::u8vec4 p = px[size_t(y) * W + size_t(x)];
      if (near(p, {255, 255, 255, 255}, 12)) {
        ++white;
        if (!box.contains({float(x), float(y)})) ++whiteOutsideLabel;
      }
      if (near(p, {11, 29, 58, 255}, 12)) ++navy;
    }
  EXPECT_GT(white, 600) << "the glyphs' fill";
  EXPECT_GT(navy, 300) << "the #0b1d3a outline";
  EXPECT_EQ(whiteOutsideLabel, 0);
  EXPECT_TRUE(near(px[0], sky, 2));
  EXPECT_TRUE(near(px[size_t(H - 1) * W + W - 1], sky, 2));

  // A hidden label leaves the frame untouched.
  text.colour.w = 0.0f;
  text.outlineColour.w = 0.0f;
  glClear(GL_COLOR_BUFFER_BIT);
  ui.draw(frame);
  const std::vector<glm::u8vec4> hidden = target.read();
  EXPECT_TRUE(
      std::all_of(hidden.begin(), hidden.end(), [&](glm::u8vec4 p) { return near(p, sky, 2); }));
  painter->release();
}
