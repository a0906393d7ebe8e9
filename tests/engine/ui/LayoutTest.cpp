#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using namespace engine::ui;
using ui_test::element;
using ui_test::screenCanvas;

namespace {

constexpr float kTol = 0.01f;

struct Hud {
  UiRect* lap;    // top left
  UiRect* place;  // top right
  UiRect* speed;  // bottom centre
  UiRect* band;   // full width strip in the middle
};

Hud buildHud(Runtime& r, SceneObject& canvas) {
  Hud h;
  h.lap = &element(r, canvas, "lap", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 60});
  h.place = &element(r, canvas, "place", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {160, 90});
  h.speed = &element(r, canvas, "speed", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {400, 40});
  h.band = &element(r, canvas, "band", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, 100});
  return h;
}

}  // namespace

// The HUD is laid out once against 1280x720 and must hug the same edges at any aspect, with
// every size scaled by one factor (the log blend of width and height at match 0.5).
TEST(UiLayout, HudAnchorsFollowTheWindowEdgesAtAnyAspect) {
  struct Case {
    glm::vec2 window;
    float scale;
  };
  const Case cases[] = {
      {{1280, 720}, 1.0f},                           // the reference, 16:9
      {{1024, 768}, std::sqrt(0.8f * 768 / 720.f)},  // 4:3
      {{2560, 1080}, std::sqrt(2.0f * 1.5f)},        // 21:9 ultrawide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    Runtime r;
    Hud hud = buildHud(r, screenCanvas(r));
    UiSystem::of(r).layout(c.window);
    const float s = c.scale;

    const ScreenRect lap = hud.lap->screenRect();
    EXPECT_NEAR(lap.x, 20 * s, kTol);
    EXPECT_NEAR(lap.y, 20 * s, kTol) << "y down: 20 units below the top edge";
    EXPECT_NEAR(lap.width, 200 * s, kTol);
    EXPECT_NEAR(lap.height, 60 * s, kTol);

    const ScreenRect place = hud.place->screenRect();
    EXPECT_NEAR(place.x + place.width, c.window.x - 20 * s, kTol);
    EXPECT_NEAR(place.y, 20 * s, kTol);

    const ScreenRect speed = hud.speed->screenRect();
    EXPECT_NEAR(speed.centre().x, c.window.x / 2, kTol);
    EXPECT_NEAR(speed.y + speed.height, c.window.y - 30 * s, kTol);

    const ScreenRect band = hud.band->screenRect();
    EXPECT_NEAR(band.x, 20 * s, kTol) << "stretched: 40 units narrower than the window";
    EXPECT_NEAR(band.width, c.window.x - 40 * s, kTol);
    EXPECT_NEAR(band.centre().y, c.window.y / 2, kTol);
  }
}

TEST(UiLayout, MatchWidthOrHeightPicksTheScale) {
  struct Case {
    float match;
    float scale;
  };
  // 2560x720 is twice as wide as the reference and as tall.
  for (const Case& c : {Case{0.0f, 2.0f}, Case{1.0f, 1.0f}, Case{0.5f, std::sqrt(2.0f)}}) {
    Runtime r;
    auto& canvas = screenCanvas(r, c.match);
    UiRect& box = element(r, canvas, "box", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    UiSystem::of(r).layout({2560, 720});
    EXPECT_NEAR(box.screenRect().width, 100 * c.scale, kTol) << "match " << c.match;
    EXPECT_NEAR(box.screenRect().y + box.screenRect().height, 720, kTol) << "bottom left";
  }
}

TEST(UiLayout, ScaleActsAboutThePivotAndCarriesToChildren) {
  Runtime r;
  auto& canvas = screenCanvas(r);
  UiRect& panel =
      element(r, canvas, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  panel.scale = {2, 2};
  UiRect& corner = element(r, panel.object(), "corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
  UiSystem::of(r).layout({1280, 720});

  const ScreenRect p = panel.screenRect();
  EXPECT_NEAR(p.width, 400, kTol);
  EXPECT_NEAR(p.centre().x, 640, kTol) << "a centred pivot keeps the centre in place";
  EXPECT_NEAR(p.centre().y, 360, kTol);
  const ScreenRect c = corner.screenRect();
  EXPECT_NEAR(c.width, 40, kTol) << "children inherit the scale";
  EXPECT_NEAR(c.x + c.width, p.x + p.width, kTol);
  EXPECT_NEAR(c.y, p.y, kTol) << "tucked into the top right corner";

  // The object's transform scale multiplies in; a negative x mirrors but keeps a real rect.
  panel.transform().setLocalScale({-0.5f, 0.5f, 1});
  UiSystem::of(r).layout({1280, 720});
  EXPECT_NEAR(panel.screenRect().width, 200, kTol);
  EXPECT_TRUE(panel.frame().mirroredX());
  EXPECT_NEAR(corner.screenRect().x, panel.screenRect().x, kTol) << "mirrored to the left";
}

TEST(UiLayout, OffsetsAndScreenPointConversionAgreeWithTheLayout) {
  Runtime r;
  auto& canvas = screenCanvas(r);
  UiRect& inset = element(r, canvas, "inset", {}, {}, {0.25f, 0.75f}, {}, {});
  inset.stretchToParent();
  inset.setOffsetMin({10, 20});
  inset.setOffsetMax({-30, -40});
  UiRect& marker = element(r, canvas, "marker", {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {10, 10});
  UiSystem::of(r).layout({2560, 1440});  // scale 2

  const ScreenRect in = inset.screenRect();
  EXPECT_NEAR(in.x, 20, kTol);
  EXPECT_NEAR(in.y, 80, kTol);
  EXPECT_NEAR(in.width, 2560 - 80, kTol);
  EXPECT_NEAR(in.height, 1440 - 120, kTol);

  // Placing an element over a screen point (a sticker over a racer): convert the point into
  // the parent's space, use it as the anchored position, and it lands there.
  glm::vec2 local;
  ASSERT_TRUE(canvas.getComponent<UiRect>()->screenToLocal({700, 300}, local));
  EXPECT_NEAR(canvas.getComponent<UiRect>()->localToScreen(local).x, 700, kTol);
  marker.anchorMin = marker.anchorMax = {0.5f, 0.5f};
  marker.anchoredPosition = local;
  UiSystem::of(r).layout({2560, 1440});
  EXPECT_NEAR(marker.screenRect().centre().x, 700, kTol);
  EXPECT_NEAR(marker.screenRect().centre().y, 300, kTol);
}

TEST(UiLayout, WorldCanvasesFollowTheProjectionAndStayReadable) {
  Runtime r;
  auto& eye = r.createObject("eye");
  auto& camera = eye.addComponent<Camera>();  // at the origin, looking along +z
  camera.pixelWidth = 1280;
  camera.pixelHeight = 720;

  auto& plate = r.createObject("plate");
  auto& canvas = plate.addComponent<Canvas>();
  canvas.mode = CanvasMode::WorldSpace;
  canvas.referenceDistance = 10;
  canvas.minScale = 0.5f;
  canvas.maxScale = 1.0f;
  auto& root = plate.addComponent<UiRect>();
  root.sizeDelta = {120, 30};
  root.pivot = {0.5f, 0.0f};  // the plate sits on the point
  UiSystem& ui = UiSystem::of(r);

  struct Case {
    glm::vec3 at;
    bool visible;
    float width;
  };
  const Case cases[] = {
      {{0, 0, 10}, true, 120},  // at the reference distance: full size
      {{0, 0, 5}, true, 120},   // nearer: clamped, never huge
      {{0, 0, 40}, true, 60},   // far: shrinks to the floor, never unreadable
      {{0, 0, -10}, false, 0},  // behind the camera
      {{0, 0, 900}, false, 0},  // beyond maxDistance
  };
  for (const Case& c : cases) {
    plate.transform().setPosition(c.at);
    ui.layout({1280, 720}, &camera);
    const bool laidOut = !ui.elements().empty();
    EXPECT_EQ(laidOut, c.visible) << c.at.z;
    if (!laidOut) continue;
    const ScreenRect rect = root.screenRect();
    EXPECT_NEAR(rect.width, c.width, kTol) << c.at.z;
    EXPECT_NEAR(rect.centre().x, 640, kTol);
    EXPECT_NEAR(rect.y + rect.height, 360, kTol) << "bottom edge on the projected point";
  }

  // By the window's edge a plate with a margin stays whole inside it; once its point has left
  // the window it goes with it.
  canvas.screenMargin = 8.0f;
  struct Edge {
    glm::vec3 at;
    float left, top;  // [Units: px] expected, window pixels with y down
  };
  const float tanHalf = std::tan(glm::radians(30.0f));  // the default 60 degrees, vertical
  const float aspect = 1280.0f / 720.0f;
  const float xAtEdge = 10.0f * tanHalf * aspect;  // the window's right edge at 10 m
  const float yAtTop = 10.0f * tanHalf;
  const Edge edges[] = {
      {{xAtEdge * 0.98f, 0, 10}, 1280 - 8 - 120, 360 - 30},  // right edge
      {{-xAtEdge * 0.98f, 0, 10}, 8, 360 - 30},              // left edge
      {{0, yAtTop * 0.99f, 10}, 640 - 60, 8},                // top edge
  };
  for (const Edge& e : edges) {
    plate.transform().setPosition(e.at);
    ui.layout({1280, 720}, &camera);
    const ScreenRect rect = root.screenRect();
    EXPECT_NEAR(rect.x, e.left, 0.5f) << e.at.x;
    EXPECT_NEAR(rect.y, e.top, 0.5f) << e.at.y;
  }
  plate.transform().setPosition({xAtEdge * 1.2f, 0, 10});
  ui.layout({1280, 720}, &camera);
  EXPECT_GT(root.screenRect().x, 1280.0f) << "off the window with its point";
  canvas.screenMargin = -1.0f;

  // A window twice the camera's pixel size still puts the plate over the point.
  plate.transform().setPosition({0, 0, 10});
  ui.layout({2560, 1440}, &camera);
  EXPECT_NEAR(root.screenRect().centre().x, 1280, kTol);
}

// Signs over a course at different depths: where two that yield meet on the screen only the
// nearer is drawn; apart, both are; one that does not yield is drawn whatever covers it.
TEST(UiLayout, YieldingWorldCanvasesGiveWayToNearerOnesTheyMeet) {
  Runtime r;
  auto& camera = r.createObject("eye").addComponent<Camera>();
  camera.pixelWidth = 1280;
  camera.pixelHeight = 720;
  auto sign = [&](const char* name, glm::vec3 at, bool yields) {
    auto& o = r.createObject(name);
    o.transform().setPosition(at);
    auto& c = o.addComponent<Canvas>();
    c.mode = CanvasMode::WorldSpace;
    c.yieldToNearer = yields;
    o.addComponent<UiRect>().sizeDelta = {200, 40};
    return &o;
  };
  UiSystem& ui = UiSystem::of(r);
  auto laidOut = [&](const SceneObject* o) {
    for (const UiElement& e : ui.elements())
      if (e.object == o) return true;
    return false;
  };
  auto* near = sign("near", {0, 0, 10}, true);
  auto* far = sign("far", {0.5f, 0, 30}, true);             // behind it on the screen
  auto* aside = sign("aside", {-8, 3, 30}, true);           // well clear of both
  auto* stubborn = sign("stubborn", {0, 0.1f, 20}, false);  // never yields
  ui.layout({1280, 720}, &camera);
  EXPECT_TRUE(laidOut(near));
  EXPECT_FALSE(laidOut(far));
  EXPECT_TRUE(laidOut(aside));
  EXPECT_TRUE(laidOut(stubborn));
  near->setActive(false);
  ui.layout({1280, 720}, &camera);
  EXPECT_TRUE(laidOut(far)) << "its turn once the near one has gone";
}
