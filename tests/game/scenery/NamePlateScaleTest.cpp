// Opponents' name plates in small windows: never smaller on screen than the pixel floor,
// and at the usual window sizes exactly the plate's own size limits.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Canvas.h"
#include "game/scenery/NamePlateScale.h"

namespace Utilities {
namespace {

TEST(NamePlateScale, APlateStaysReadableInASmallWindowAndUnchangedInALargeOne) {
  engine::Runtime r;
  auto& plate = r.createObject("TagPlate");
  auto& canvas = plate.addComponent<engine::ui::Canvas>();
  canvas.mode = engine::ui::CanvasMode::WorldSpace;
  canvas.minScale = 0.45f;
  canvas.maxScale = 1.0f;
  auto& floor = plate.addComponent<NamePlateScale>();
  struct Case {
    glm::ivec2 window;
    float minScale, maxScale;  // as the plate is built
  } cases[] = {
      {{1280, 720}, 0.45f, 1.0f}, {{1920, 1080}, 0.45f, 1.0f},
      {{400, 300}, 0.0f, 0.0f},                                // raised: see below
      {{640, 360}, 0.0f, 0.0f},   {{1280, 720}, 0.45f, 1.0f},  // and back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    engine::input::Input::of(r).queue(engine::input::InputEvent::resized(c.window));
    r.runFrame(1.0f / 60.0f);
    r.runFrame(1.0f / 60.0f);
    const float screen = canvas.scaleFactor(glm::vec2(c.window));
    // The smallest the plate is drawn, far away: at or over the floor.
    EXPECT_GE(screen * canvas.minScale, floor.minPixelsPerUnit - 1e-4f);
    EXPECT_GE(canvas.maxScale, canvas.minScale);
    if (c.minScale > 0.0f) {
      EXPECT_FLOAT_EQ(canvas.minScale, c.minScale);
      EXPECT_FLOAT_EQ(canvas.maxScale, c.maxScale);
    } else {
      EXPECT_GT(canvas.minScale, 0.45f);
    }
  }
}

}  // namespace
}  // namespace Utilities
