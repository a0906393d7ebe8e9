/*
 * Checks that a big message, the picture pinned beside a kicked opponent and the racers' name
 * plates keep off what they would otherwise cover. The first tests feed plain rects to
 * RiderClearance's static functions; the later ones build a scene, run frames and compare what
 * comes out. UiScene holds the runtime, camera and canvas that both rigs share, and each rig adds
 * its own widgets and wires them to the component under test. Components act while frames run, so
 * a test changes the scene, runs frames, then reads positions or alpha. Screen rects count y
 * downward, anchored positions upward.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/ClearOfText.h"
#include "game/ui/RiderClearance.h"
#include "game/ui/ScreenRects.h"

using engine::ui::ScreenRect;
using UI::RiderClearance;
using UI::screen_rects::overlap;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Cuts each number to a whole pixel, for failure messages only: a rect at y 127.9 prints as 127,
// so a printed overlap can look a pixel off.
std::string str(const ScreenRect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + " " +
         std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

// A camera at the origin looking along +z, a HUD canvas laid out for `window`, and the UI
// laid out each frame as in the game.
struct UiScene {
  engine::Runtime r;
  engine::Camera* camera = nullptr;
  engine::SceneObject* canvas = nullptr;
  glm::vec2 window;
  // The window size goes both to the camera and into a queued resize event. The two must agree, or
  // world points and UI rects would be measured in different pixels.
  explicit UiScene(glm::vec2 windowSize) : window(windowSize) {
    camera = &r.createObject("Main Camera").addComponent<engine::Camera>();
    camera->pixelWidth = int(window.x);
    camera->pixelHeight = int(window.y);
    canvas = &r.createObject("HUD");
    canvas->addComponent<engine::ui::Canvas>().referenceResolution = {1280.0f, 720.0f};
    canvas->addComponent<engine::ui::UiRect>().stretchToParent();
    engine::input::Input::of(r).queue(engine::input::InputEvent::resized(glm::ivec2(window)));
    engine::ui::UiSystem::of(r);
  }
  // Both anchors are one point, so sizeDelta is the rect's whole size and `at` is the offset of
  // its pivot from that anchor, y up. A 180x180 rect anchored and pivoted at {1, 1} with offset
  // {-18, -132} spans x 1082 to 1262 and y 132 to 312 from the top of a 1280x720 window.
  engine::ui::UiRect& rect(const char* name, engine::SceneObject& parent, glm::vec2 anchor,
                           glm::vec2 pivot, glm::vec2 at, glm::vec2 size) {
    auto& o = r.createObject(name, &parent);
    auto& rc = o.addComponent<engine::ui::UiRect>();
    rc.anchorMin = rc.anchorMax = anchor;
    rc.pivot = pivot;
    rc.anchoredPosition = at;
    rc.sizeDelta = size;
    return rc;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kFrame);
  }
  // Lays the UI out at once, so that a rect read straight after a change is not the one from the
  // last frame.
  void layout() { engine::ui::UiSystem::of(r).layout(window, camera); }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The rules, on rects alone

TEST(RiderClearance, MessageMovesUpOutOfTheRidersWayOrUnderItNearTheTop) {
  // The expected shifts keep a 12 px gap. Rider top at 240: 240 - 12 - 250 = -22 puts the letters
  // at 128 to 228. Rider from 60 to 210: going up would take -202 and end at -52, above the limit
  // of 12, so 210 + 12 - 150 = 72 puts them at 222 to 322.
  const ScreenRect ink{500, 150, 280, 100};  // letters 150..250, y down
  struct Case {
    const char* what;
    ScreenRect rider;
    float top, bottom;
    float shift;
  } cases[] = {
      {"clear of the rider: stays", {560, 300, 160, 200}, 12, 540, 0.0f},
      {"rider just under it: up to clear", {560, 240, 160, 200}, 12, 540, 240 - 12 - 250.0f},
      {"rider high: under it, up is off the top", {560, 60, 160, 150}, 12, 540, 210 + 12 - 150.0f},
      {"no room either way: as high as it goes", {560, 20, 160, 600}, 12, 540, 12 - 150.0f},
  };
  for (const Case& c : cases) {
    const float shift = RiderClearance::messageShift(ink, c.rider, c.top, c.bottom);
    EXPECT_FLOAT_EQ(shift, c.shift) << c.what;
    ScreenRect moved = ink;
    moved.y += shift;
    // The last case cannot clear the rider: down would end at 732, past 540, so the letters stop
    // at 12 to 112 while the rider spans 20 to 620. The 0.01 taken off the padding lets a gap of
    // exactly kPadding pass despite rounding.
    if (c.shift != 12 - 150.0f) {
      EXPECT_FALSE(overlap(moved, c.rider, RiderClearance::kPadding - 0.01f)) << c.what;
    }
  }
}

// Spots are numbered by preference: 0 over the point, 1 beside it, 2 over the rider, 3 beside the
// rider.
TEST(RiderClearance, PictureTakesTheFirstPlaceClearOfRiderMessageAndEdges) {
  const ScreenRect screen{0, 0, 1280, 720};
  const ScreenRect rider{560, 300, 160, 220};
  // Centred on x 200 a picture 220 wide spans 90 to 310, short of the rider's 560. On 540 it would
  // span 430 to 650 and run into the rider, and on 40 it would start at -70, off the screen.
  const glm::vec2 size{220, 96};
  struct Case {
    const char* what;
    glm::vec2 at;  // the kicked opponent's point
    std::vector<ScreenRect> shown;  // messages on the screen
    // The spot held before. It wins while it is still clear, so the picture does not hop between
    // places: at {400, 500} with 1 held the answer stays 1.
    int previous;
    int spot;
  } cases[] = {
      {"far from the rider: over the point", {200, 500}, {}, 0, 0},
      {"alongside on the left: beside it, outward", {540, 500}, {}, 0, 1},
      {"alongside on the right: beside it, outward", {740, 500}, {}, 0, 1},
      {"under the rider, both sides taken: over the rider", {640, 560}, {}, 0, 2},
      {"over the rider taken by a message: beside the rider",
       {640, 560},
       {ScreenRect{400, 150, 480, 140}},
       0,
       3},
      {"two messages, one over the point, no room beside it: over the rider",
       {200, 500},
       {ScreenRect{150, 380, 200, 60}, ScreenRect{500, 100, 280, 100}},
       0,
       2},
      {"against the left edge: beside the rider", {40, 360}, {}, 0, 3},
      {"a place still clear is kept", {400, 500}, {}, 1, 1},
      {"and one no longer clear is left", {540, 500}, {}, 0, 1},
  };
  for (const Case& c : cases) {
    // The candidate places follow from the point, the size and the rider alone; the screen edges
    // and the messages count only when one is chosen.
    const auto spots = RiderClearance::spots(c.at, size, rider);
    const int spot = RiderClearance::chooseSpot(spots, screen, rider, c.shown, c.previous);
    EXPECT_EQ(spot, c.spot) << c.what << ": " << str(spots[size_t(spot)]);
    const ScreenRect& r = spots[size_t(spot)];
    EXPECT_FALSE(overlap(r, rider, RiderClearance::kPadding - 0.01f)) << c.what;
    for (const ScreenRect& m : c.shown) EXPECT_FALSE(overlap(r, m)) << c.what;
  }
  // With nothing clear it covers the least it can.
  const ScreenRect everywhere{0, 0, 1280, 720};
  const auto spots = RiderClearance::spots({640, 400}, size, rider);
  // The rider passed here fills the screen, so no place on it is clear. The answer must still be a
  // usable index, since spots is indexed with it.
  const int spot = RiderClearance::chooseSpot(spots, screen, everywhere, {}, 0);
  EXPECT_GE(spot, 0);
  EXPECT_LT(spot, RiderClearance::kSpotCount);
}

// ---------------------------------------------------------------------------------------
// In a scene: the message and the picture drawn clear of a rider the camera sees

struct ClearanceRig : UiScene {
  engine::SceneObject* model = nullptr;
  engine::ui::Text* message = nullptr;
  engine::ui::UiRect* picture = nullptr;
  RiderClearance* clearance = nullptr;
  // The message's home is 200 units below the top edge, the value the tests compare with. The
  // picture is anchored at its parent's lower left corner and pivots on the middle of its own
  // lower edge, so its position tells where its bottom centre sits.
  explicit ClearanceRig(glm::vec2 windowSize) : UiScene(windowSize) {
    model = &r.createObject("JetSki");
    auto& placement = rect("Placement", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    placement.stretchToParent();
    auto& m = rect("Message", placement.object(), {0.5f, 1}, {0.5f, 0.5f}, {0, -200}, {1000, 110});
    message = &m.object().addComponent<engine::ui::Text>();
    message->fontSize = 76.0f;
    message->outlineWidth = 6.0f;
    auto& hit = rect("HitEffect", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    hit.stretchToParent();
    picture = &rect("Picture", hit.object(), {0, 0}, {0.5f, 0}, {0, 0}, {220, 96});
    clearance = &canvas->addComponent<RiderClearance>();
    clearance->model = model;
    clearance->messages = {message};
    clearance->picture = picture;
    frames(2);
  }
  // Dereferences the result at once, so call it only while the camera sees the model.
  ScreenRect riderOnScreen() { return *clearance->riderRect(window.y); }
  // The area of the letters, not of the 1000x110 box around them, which is far wider than a short
  // word. The outline adds 2 * 6 = 12 units to each dimension, and pxPerUnit turns units into
  // window pixels. Empty while the message is inactive.
  std::optional<ScreenRect> ink() {
    layout();
    auto* rc = message->getComponent<engine::ui::UiRect>();
    if (!message->object().activeInHierarchy()) return std::nullopt;
    const glm::vec2 size =
        (message->preferredSize() + glm::vec2(2.0f * message->outlineWidth)) * rc->frame().pxPerUnit;
    const glm::vec2 c = rc->screenRect().centre();
    return ScreenRect{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
  }
  // The picture pinned to a screen point (as the kick places it), shown at full size.
  void pinPicture(glm::vec2 windowPixel) {
    layout();
    auto* parent = picture->object().parent()->getComponent<engine::ui::UiRect>();
    glm::vec2 local;
    // A fatal assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(parent->screenToLocal(windowPixel, local));
    // The local point counts from the parent's middle, but the picture is anchored at the lower
    // left corner, so half the parent's size is added: the middle of a 1280x720 parent, {0, 0},
    // becomes {640, 360}.
    picture->anchoredPosition = local + parent->rectSize() * 0.5f;
    picture->transform().setLocalScale(glm::vec3(1.0f));
  }
};

TEST(RiderClearance, BigMessagesNeverCoverTheRiderAndStayHomeWhenClear) {
  struct Case {
    const char* what;
    glm::vec2 window;
    glm::vec3 rider;  // the model's place in front of the camera
    bool kick;        // the picture shows too, pinned beside the rider
    bool moves;       // the message has to move
  } cases[] = {
      {"rider low in the picture", {1280, 720}, {0, -2.2f, 9}, false, false},
      {"rider risen into the message (a jump)", {1280, 720}, {0, 0.3f, 9}, false, true},
      {"rider under the message, opponent kicked alongside", {1280, 720}, {0, 0.0f, 8}, true, true},
      {"small window, kick alongside", {400, 300}, {0, -1.5f, 8}, true, false},
      {"wide window, risen rider, kick", {1920, 1080}, {0, 0.4f, 9}, true, true},
  };
  for (const Case& c : cases) {
    ClearanceRig rig(c.window);
    rig.model->transform().setPosition(c.rider);
    rig.message->setText("Wowww!");
    if (c.kick) {
      const glm::vec3 opponent = c.rider + glm::vec3(1.6f, -0.3f, 0.0f);
      // Pinned before the frames run, so that RiderClearance starts from the kick's own position
      // and does its moving in the frames below.
      rig.pinPicture(glm::vec2(*rig.camera->worldToScreen(opponent)));
    }
    rig.frames(3);
    const ScreenRect rider = rig.riderOnScreen();
    const auto ink = rig.ink();
    ASSERT_TRUE(ink) << c.what;
    EXPECT_FALSE(overlap(*ink, rider)) << c.what << ": message " << str(*ink) << " rider "
                                       << str(rider);
    EXPECT_GE(ink->y, 0.0f) << c.what << ": on screen";
    // Home is y -200, so adding 200 gives the shift, positive when the message went up. It is
    // compared with 0 exactly: a message that need not move must keep its home value to the bit.
    const float moved = rig.message->getComponent<engine::ui::UiRect>()->anchoredPosition.y + 200;
    EXPECT_EQ(moved != 0.0f, c.moves) << c.what << ": moved by " << moved;
    if (c.kick) {
      const ScreenRect pic = rig.picture->screenRect();
      EXPECT_FALSE(overlap(pic, rider)) << c.what << ": picture " << str(pic);
      EXPECT_FALSE(overlap(pic, *ink)) << c.what << ": picture " << str(pic) << " message";
      EXPECT_GE(pic.x, 0.0f) << c.what;
      EXPECT_LE(pic.x + pic.width, c.window.x) << c.what;
    }
  }
}

TEST(RiderClearance, MessageGoesHomeWhenHiddenAndNothingMovesWithoutARider) {
  ClearanceRig rig({1280, 720});
  rig.model->transform().setPosition({0, 0.3f, 9});
  rig.message->setText("Great!");
  rig.frames(3);
  auto* rect = rig.message->getComponent<engine::ui::UiRect>();
  ASSERT_NE(rect->anchoredPosition.y, -200.0f) << "moved out of the risen rider's way";
  // The rider is still in the way, so hiding alone has to send the message home.
  rig.message->object().setActive(false);
  rig.frames(2);
  EXPECT_EQ(rect->anchoredPosition.y, -200.0f) << "home for the next message";

  rig.message->object().setActive(true);
  rig.model->transform().setPosition({0, 0.3f, -9});  // behind the camera
  rig.frames(2);
  EXPECT_EQ(rect->anchoredPosition.y, -200.0f);
}

// ---------------------------------------------------------------------------------------
// Name plates behind the count-down

struct PlateRig : UiScene {
  engine::ui::Text* countDown = nullptr;
  engine::ui::Text* message = nullptr;  // a cheer, centre-top
  engine::SceneObject* plate = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  engine::ui::UiRect* minimap = nullptr;  // a HUD panel, top right
  engine::ui::CanvasGroup* minimapGroup = nullptr;
  // The plate is an object outside the HUD, with a world-space canvas of its own. ClearOfText sits
  // on it, is given the texts and panels to avoid, and its effect is read from the CanvasGroup's
  // alpha.
  explicit PlateRig(glm::vec2 windowSize = {1280, 720}) : UiScene(windowSize) {
    auto& box = rect("CountDown", *canvas, {0.5f, 0.72f}, {0.5f, 0.5f}, {0, 0}, {400, 160});
    countDown = &rect("Label", box.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 160})
                     .object()
                     .addComponent<engine::ui::Text>();
    countDown->fontSize = 140.0f;
    countDown->outlineWidth = 5.0f;
    message = &rect("Message", *canvas, {0.5f, 1}, {0.5f, 0.5f}, {0, -200}, {1000, 110})
                   .object()
                   .addComponent<engine::ui::Text>();
    message->fontSize = 76.0f;
    plate = &r.createObject("TagPlate");
    auto& c = plate->addComponent<engine::ui::Canvas>();
    c.mode = engine::ui::CanvasMode::WorldSpace;
    c.referenceDistance = 12.0f;
    plate->addComponent<engine::ui::UiRect>().sizeDelta = {150, 34};
    group = &plate->addComponent<engine::ui::CanvasGroup>();
    minimap = &rect("Minimap", *canvas, {1, 1}, {1, 1}, {-18, -132}, {180, 180});
    minimapGroup = &minimap->object().addComponent<engine::ui::CanvasGroup>();
    auto& clear = plate->addComponent<UI::ClearOfText>();
    clear.texts = {countDown, message};
    clear.panels = {minimap};
    frames(1);
  }
  // Puts the plate where the camera sees it at `pixel` (window pixels), `depth` m away.
  void plateAt(glm::vec2 pixel, float depth) {
    glm::vec3 origin, direction;
    camera->screenToRay(pixel, origin, direction);
    // Stretches the ray until its z part equals `depth`, which is therefore measured along the
    // view axis and not along the ray: with direction.z 0.8 and a depth of 14 the factor is 17.5.
    // The pixel must lie in view, where direction.z is above zero.
    plate->transform().setPosition(origin + direction * (depth / direction.z));
  }
};

TEST(NamePlates, FadeWhileTheCountDownsLettersCoverThemAndComeBackAfter) {
  for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(400, 300)}) {
    PlateRig rig(window);
    rig.countDown->setText("GO!");
    rig.frames(1);
    rig.layout();
    ScreenRect letters;
    ASSERT_TRUE(UI::ClearOfText::letters(*rig.countDown, letters));
    // Just under the letters, as a plate over a racer a little ahead looks at the start.
    rig.plateAt({letters.centre().x - letters.width * 0.4f, letters.y + letters.height + 4.0f},
                14.0f);
    // Enough frames for a whole fade: the cut to a whole number can drop one, and two are added.
    // Alpha is compared exactly, so the fade has to stop right on 0 and on 1.
    rig.frames(int(UI::ClearOfText::kFadeSeconds / kFrame) + 2);
    EXPECT_EQ(rig.group->alpha, 0.0f) << window.x << ": faded behind \"GO!\"";

    rig.countDown->object().setActive(false);  // the count-down is over
    rig.frames(int(UI::ClearOfText::kFadeSeconds / kFrame) + 2);
    EXPECT_EQ(rig.group->alpha, 1.0f) << window.x << ": back once the text has gone";

    rig.countDown->object().setActive(true);
    rig.countDown->colour.w = 0.0f;  // faded out between two numbers
    // Three frames will do, because alpha is already 1 and the start of a fade would show as a
    // lower value.
    rig.frames(3);
    EXPECT_EQ(rig.group->alpha, 1.0f) << window.x << ": a faded number hides nothing";

    rig.countDown->object().setActive(false);
    rig.message->setText("Wowww!");  // a cheer over the plate hides it as well
    rig.frames(1);
    rig.layout();
    ASSERT_TRUE(UI::ClearOfText::letters(*rig.message, letters));
    rig.plateAt(letters.centre(), 14.0f);
    rig.frames(int(UI::ClearOfText::kFadeSeconds / kFrame) + 2);
    EXPECT_EQ(rig.group->alpha, 0.0f) << window.x << ": faded behind \"Wowww!\"";
    // The object stays active here, so it is the lack of letters that has to bring the plate back.
    rig.message->setText("");
    rig.frames(int(UI::ClearOfText::kFadeSeconds / kFrame) + 2);
    EXPECT_EQ(rig.group->alpha, 1.0f) << window.x << ": back once the cheer has gone";

    // The count-down is back at full strength, so only the plate's new place can keep it visible.
    rig.countDown->object().setActive(true);
    rig.countDown->colour.w = 1.0f;
    rig.plateAt({window.x * 0.15f, window.y * 0.6f}, 14.0f);  // well clear of it
    rig.frames(3);
    EXPECT_EQ(rig.group->alpha, 1.0f) << window.x << ": a plate clear of the letters shows";
  }
}

TEST(NamePlates, GiveWayToTheHudsPanelsWhileThoseShow) {
  for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(400, 300)}) {
    PlateRig rig(window);
    rig.frames(1);
    rig.layout();
    const ScreenRect map = rig.minimap->screenRect();
    const int fade = int(UI::ClearOfText::kFadeSeconds / kFrame) + 2;
    // A rival far ahead by the right edge: its plate over the minimap's left border.
    rig.plateAt({map.x + 6.0f, map.centre().y}, 30.0f);
    rig.frames(fade);
    EXPECT_EQ(rig.group->alpha, 0.0f) << window.x << ": faded over the minimap";

    rig.minimapGroup->alpha = 0.0f;  // the panel faded out (before the start, at the end)
    rig.frames(fade);
    EXPECT_EQ(rig.group->alpha, 1.0f) << window.x << ": a hidden panel hides nothing";

    // Alpha goes back to 1 before the panel is switched off, so that the result can come only from
    // the inactive object.
    rig.minimapGroup->alpha = 1.0f;
    rig.minimap->object().setActive(false);
    rig.frames(fade);
    EXPECT_EQ(rig.group->alpha, 1.0f) << window.x << ": nor does an inactive one";

    // With the panel showing again, the plate stays visible only because of where it is.
    rig.minimap->object().setActive(true);
    rig.plateAt({map.x - 100.0f, map.centre().y}, 30.0f);  // beside it, clear
    rig.frames(fade);
    EXPECT_EQ(rig.group->alpha, 1.0f) << window.x << ": a plate beside the panel shows";
  }
}
