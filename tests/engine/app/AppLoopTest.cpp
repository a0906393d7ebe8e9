// The frame loop with the headless backend, and windowed runs: open, events, errors,
// the screenshot flag's mechanism.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/app/AppLoop.h"
#include "engine/app/HeadlessBackend.h"
#include "engine/app/Window.h"
#include "engine/app/WindowedRun.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

// Runs the frame loop on tiny scenes, first over a headless backend with fixed steps, then through
// SDL windows. One small component is both brake and gauge: it asks the runtime to quit on a
// chosen update, and its count tells how many frames ran. Tests that need OpenGL first try to open
// a window and skip themselves if that fails, while the run without a context gets a process of
// its own. Key and quit events go into SDL's queue and take effect only when the window is polled.
class QuitAfter : public Component {
 public:
  int frames = 0;
  int quitAt = 0;
  void onUpdate() override {
    // Counted before the compare: 5 quits during the fifth update, and 0 is never met, so the
    // default only counts.
    if (++frames == quitAt) runtime().requestQuit();
  }
};

TEST(AppLoop, HeadlessRunsFixedStepsUntilQuitOrTheFrameLimit) {
  struct Case {
    int quitAt;
    int64_t maxFrames;
    int64_t expected;
  };
  // In turn: a quit with no limit (-1), a limit with no quit, and a limit of 12 reached before the
  // quit due at 30.
  for (Case c : {Case{5, -1, 5}, Case{0, 12, 12}, Case{30, 12, 12}}) {
    Runtime runtime;
    auto& q = runtime.createObject("q").addComponent<QuitAfter>();
    q.quitAt = c.quitAt;
    app::HeadlessBackend backend(0.25f);
    EXPECT_EQ(app::AppLoop::run(runtime, backend, c.maxFrames), c.expected);
    // n frames span n - 1 steps: 5 frames end at 1.0 s, 12 at 2.75 s.
    EXPECT_NEAR(runtime.time().time, 0.25 * double(c.expected - 1), 1e-9) << "first frame at 0";
  }
}

std::unique_ptr<app::Window> openHidden(std::string& error) {
  return render_test::openGlWindow(error);
}

TEST(Window, OpensAt1280x720WithAGlContextAndTogglesFullscreenWithF11AndAltEnter) {
  std::string error;
  auto window = openHidden(error);
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
  EXPECT_EQ(window->windowSize(), glm::ivec2(1280, 720));
  EXPECT_GE(window->drawableSize().x, 1280) << "high-DPI drawables are at least as large";
  int forwarded = 0;
  window->setEventHandler([&](const void* e) {
    if (static_cast<const SDL_Event*>(e)->type == SDL_KEYDOWN) ++forwarded;
  });
  // SDL copies the pushed event, so a local one will do. Only scancode and modifiers are filled
  // in, so the shortcuts must be recognised by those.
  auto press = [&](SDL_Scancode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    return window->pollEvents();
  };
  EXPECT_TRUE(press(SDL_SCANCODE_F11, KMOD_NONE));
  EXPECT_TRUE(window->isFullscreen()) << "with nobody to ask, the window toggles itself";
  EXPECT_TRUE(press(SDL_SCANCODE_F11, KMOD_NONE));
  EXPECT_FALSE(window->isFullscreen());
  forwarded = 0;
  // Whoever keeps the choice (the settings) is asked, and sets the window itself.
  std::vector<bool> requested;
  // Once set, this replaces the window's own toggle: without the setFullscreen call the key would
  // change nothing.
  window->setFullscreenRequested([&](bool on) {
    requested.push_back(on);
    window->setFullscreen(on);
  });
  EXPECT_TRUE(press(SDL_SCANCODE_F11, KMOD_NONE));
  EXPECT_TRUE(window->isFullscreen());
  EXPECT_TRUE(press(SDL_SCANCODE_RETURN, KMOD_LALT));
  EXPECT_FALSE(window->isFullscreen());
  EXPECT_TRUE(press(SDL_SCANCODE_RETURN, KMOD_NONE));
  EXPECT_FALSE(window->isFullscreen()) << "plain Enter belongs to the game";
  // F11, Alt+Enter and plain Enter since the reset: a key that toggles is still forwarded.
  EXPECT_EQ(forwarded, 3);
  window->setFullscreen(true);  // the game's own change is not the player's key
  window->setFullscreen(false);
  // One entry for each shortcut, none for the direct calls; if setFullscreen asked too, the
  // handler above would re-enter itself.
  EXPECT_EQ(requested, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->pollEvents());
  EXPECT_TRUE(window->closeRequested());
}

TEST(WindowedRun, WithoutAnyGlContextLogsOneLineAndExitsWith1) {
  // A fresh process with SDL's dummy video driver, which has no OpenGL at all.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The environment variable and log sink change only in the child process. Exit code 3 marks a
  // wrong log, so 1 gets through only after exactly one matching line, which is echoed to stderr
  // because the pattern is matched there.
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::vector<std::string> lines;
        log::setSink([&](log::Level, std::string_view l) { lines.emplace_back(l); });
        Runtime runtime;
        const int code = app::runWindowed(runtime, {});
        const bool oneLine = lines.size() == 1 && lines[0].rfind("no OpenGL 3.3 context", 0) == 0 &&
                             lines[0].find('\n') == std::string::npos;
        std::fprintf(stderr, "%s\n", lines.empty() ? "" : lines[0].c_str());
        std::exit(oneLine ? code : 3);
      },
      ::testing::ExitedWithCode(1), "^no OpenGL 3.3 context");
}

TEST(WindowedRun, ScreenshotAtAGameTimeSavesThatFrameAndStops) {
  std::string error;
  // Only a probe: this window is destroyed at once, and runWindowed opens its own.
  if (!openHidden(error)) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
  Runtime runtime;
  runtime.createObject("camera").addComponent<Camera>();
  auto& clock = runtime.createObject("q").addComponent<QuitAfter>();
  const auto path = (std::filesystem::temp_directory_path() / "wr_windowed_shot.png").string();
  app::WindowedRunOptions options;
  options.window.hidden = true;
  options.window.width = 320;
  options.window.height = 200;
  options.screenshotPath = path;
  options.screenshotAt = 0.5;
  // A backstop of ten seconds of game time, should the screenshot fail to end the run.
  options.maxFrames = 600;
  bool ready = false;
  options.onReady = [&](app::Window&, render::Renderer& r) { ready = r.hasGpu(); };
  EXPECT_EQ(app::runWindowed(runtime, options), 0);
  EXPECT_TRUE(ready);
  EXPECT_EQ(clock.frames, 31) << "1/60 s steps: game time 0.5 s is the 31st frame";
  auto shot = render::Texture::loadPng(path, &error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width(), 320);
  EXPECT_GT(shot->pixel(160, 10).z, 0.8f) << "sky";
  std::filesystem::remove(path);
}

}  // namespace
