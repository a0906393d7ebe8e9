// The app's performance overlay: F3 shows and hides it, in whichever scene is loaded, and a
// run that never shows it builds nothing.
#include <gtest/gtest.h>

#include "app/StatsOverlay.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/diagnostics/PerfomanceStats.h"

namespace {

using engine::input::InputEvent;
using engine::input::Key;

struct Overlay : ::testing::Test {
  engine::Runtime r;

  // Each scene builds one object named after itself, so finding "Second" later shows that the
  // second scene's build function ran.
  void SetUp() override {
    for (const char* name : {"First", "Second"})
      r.scenes().add({name, [name](engine::Runtime& rt) { rt.createObject(name); }});
  }
  // Press and release go in separate frames, so one tap advances the runtime by two frames. The
  // key is up again when it returns, which lets the next tap count as a new press.
  void tapF3() {
    auto& input = engine::input::Input::of(r);
    input.queue(InputEvent::keyDown(Key::F3));
    r.runFrame(1.0f / 60.0f);
    input.queue(InputEvent::keyUp(Key::F3));
    r.runFrame(1.0f / 60.0f);
  }
  // Searches the whole runtime, so it finds the stats in any scene and gives null while none
  // exist.
  Utilities::PerfomanceStats* shownStats() const {
    return r.findComponent<Utilities::PerfomanceStats>();
  }
};

TEST_F(Overlay, F3ShowsAndHidesItAcrossSceneLoads) {
  // The overlay is added hidden. The ten frames below run without a key press, so anything built
  // in them would be built unasked.
  auto& overlay = r.addSystem<app::StatsOverlay>(false);
  r.start(0);
  for (int i = 0; i < 10; ++i) r.runFrame(1.0f / 60.0f);
  EXPECT_EQ(r.findObject("PerformanceOverlay"), nullptr) << "never shown: never built";
  tapF3();
  EXPECT_TRUE(overlay.shown());
  ASSERT_NE(shownStats(), nullptr);
  r.runFrame(1.0f / 60.0f);
  const auto* text = r.findComponent<engine::ui::Text>();
  ASSERT_NE(text, nullptr);
  // The figures are the wall clock's (PerfomanceStatsTest checks them), not the 1/60 s steps.
  EXPECT_EQ(text->text.rfind("Total time:", 0), 0u) << text->text;
  EXPECT_NE(text->text.find("ms fps:"), std::string::npos) << text->text;
  EXPECT_NE(text->text.find("\nTotal Memory:"), std::string::npos) << text->text;

  r.scenes().loadScene(1);
  r.runFrame(1.0f / 60.0f);
  r.runFrame(1.0f / 60.0f);
  EXPECT_NE(r.findObject("Second"), nullptr);
  EXPECT_NE(shownStats(), nullptr) << "kept across the load";
  // This is the second tap in all, so it hides the overlay. The third shows it again, with the
  // second scene still loaded.
  tapF3();
  EXPECT_FALSE(overlay.shown());
  EXPECT_EQ(shownStats(), nullptr) << "hidden";
  tapF3();
  EXPECT_NE(shownStats(), nullptr) << "shown again in the second scene";
}

TEST_F(Overlay, StatsStartsWithItShown) {
  r.addSystem<app::StatsOverlay>(true);
  r.start(0);
  r.runFrame(1.0f / 60.0f);
  r.runFrame(1.0f / 60.0f);
  EXPECT_NE(shownStats(), nullptr);
}

}  // namespace
