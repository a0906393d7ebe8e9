// The quality levels as the project names them, the change event and its once-a-frame
// check, white space removal on UTF-8 text, and the scene helpers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiRect.h"
#include "game/diagnostics/QualityLevelWatch.h"
#include "game/diagnostics/Utility.h"

using Utilities::Utility;

namespace {

engine::render::QualitySettings& quality() { return engine::render::QualitySettings::current(); }

// The quality settings and the state in Utility are static and outlive a test, so both are reset
// before and after each one. Otherwise the level seen last in one test would decide whether the
// next test's first check raises.
struct QualityLevels : ::testing::Test {
  std::vector<std::pair<int, int>> heard;  // (level, true level) per raise

  void SetUp() override {
    quality().reset();
    Utility::ResetState();
  }
  void TearDown() override {
    quality().reset();
    Utility::ResetState();
  }
  // Subscribing is a separate call so that a test can choose whether a change comes before or
  // after it. The handler captures this fixture, so it must not be raised once the test is over.
  void listen() {
    Utility::QualityLevelChange.subscribe(
        [this](int level, int trueLevel) { heard.emplace_back(level, trueLevel); });
  }
};

TEST_F(QualityLevels, NamesMapOntoTheProjectsLevelsExactly) {
  struct Case {
    std::vector<std::string> names;
    int level;
    int trueLevel;
  };
  // Each case gives the engine's level names, a level index into them, and the index that name has
  // in the project's own list of Low 0, Medium 1, High 2. With {"High", "Low"}, level 0 is named
  // High and so maps to 2. A name or level without a match gives -1.
  const Case cases[] = {
      {{"Low", "Medium", "High", "Ultra"}, 0, 0},
      {{"Low", "Medium", "High", "Ultra"}, 1, 1},
      {{"Low", "Medium", "High", "Ultra"}, 2, 2},
      {{"Low", "Medium", "High", "Ultra"}, 3, -1},  // a name the project does not know
      {{"low", "Medium", "High"}, 0, -1},           // the case matters
      {{"High", "Low"}, 0, 2},                      // by name, not by position
      {{"High", "Low"}, 1, 0},
      {{"Low", "Medium", "High"}, 3, -1},   // no such engine level
      {{"Low", "Medium", "High"}, -1, -1},
      {{"Medium "}, 0, -1},  // trailing space
  };
  for (const Case& c : cases) {
    // The names go in first, because the lookup below goes through them.
    quality().setLevelNames(c.names);
    SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.names.size()));
    EXPECT_EQ(Utility::GetTrueQualityLevel(c.level), c.trueLevel);
    quality().setLevel(c.level);
    // Some cases ask for a level outside the list, such as 3 of three names. The form without an
    // argument reads the current level, so it is compared only when the setting really took the
    // requested one.
    if (quality().level() == c.level) {
      EXPECT_EQ(Utility::GetTrueQualityLevel(), c.trueLevel);
    }
  }
}

TEST_F(QualityLevels, ACheckRaisesOncePerChangeAndTheFirstAlways) {
  listen();
  quality().setLevel(1);
  // After a reset no level has been told yet, so this first check raises whatever the level is.
  // The second finds the same level and stays silent.
  Utility::CheckQualityLevel();
  Utility::CheckQualityLevel();
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 1}})) << "two checks, no change";
  EXPECT_EQ(Utility::lastQualityLevel, 1);

  quality().setLevel(0);
  quality().setLevel(1);  // and back before the next check: no change to tell
  // The check compares the level now with the one it saw last, and does not count the calls in
  // between: 1, 0, 1 looks like no change.
  Utility::CheckQualityLevel();
  EXPECT_EQ(heard.size(), 1u);

  // A fourth name makes level 3 available. The project does not know "Ultra", yet the change is
  // still raised, with -1 as the true level.
  quality().setLevelNames({"Low", "Medium", "High", "Ultra"});
  quality().setLevel(3);
  Utility::CheckQualityLevel();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard.back(), std::make_pair(3, -1));
}

TEST_F(QualityLevels, AChangeWithNoSubscribersIsSeenAndNotToldLater) {
  quality().setLevel(0);
  // The check records the level even though nobody listens. A handler that subscribes afterwards
  // therefore hears nothing until the level changes again, and has to read the current one itself
  // if it needs it.
  Utility::CheckQualityLevel();
  EXPECT_EQ(Utility::lastQualityLevel, 0);
  listen();
  Utility::CheckQualityLevel();
  EXPECT_TRUE(heard.empty());
}

TEST_F(QualityLevels, HandlersRunInSubscriptionOrderAndUnsubscribeByTheirId) {
  std::string order;
  Utility::QualityLevelChange.subscribe([&](int, int) { order += 'a'; });
  const auto b = Utility::QualityLevelChange.subscribe([&](int, int) {
    order += 'b';
    // Subscribing during a raise takes effect from the next one.
    Utility::QualityLevelChange.subscribe([&](int, int) { order += 'd'; });
  });
  Utility::QualityLevelChange.subscribe([&](int, int) { order += 'c'; });
  Utility::CheckQualityLevel();
  // The handler d was added while b ran, so it is missing from this raise.
  EXPECT_EQ(order, "abc");

  EXPECT_TRUE(Utility::QualityLevelChange.unsubscribe(b));
  // The id was used up by the first call, so a second one finds nothing to remove and says so.
  EXPECT_FALSE(Utility::QualityLevelChange.unsubscribe(b));
  order.clear();
  // The level must really change here, or the check would raise nothing. The result holds a single
  // d because b ran once before it was removed.
  quality().setLevel(0);
  Utility::CheckQualityLevel();
  EXPECT_EQ(order, "acd");
}

// The first frame counts as 0, which is also the default of setAtFrame, so the test has to choose
// a later frame before it runs any.
struct LevelSetter : engine::Component {
  uint64_t setAtFrame = 0;
  std::vector<std::pair<uint64_t, int>> heard;  // (frame, level)
  void OnQualityLevelChange(int level, int) { heard.emplace_back(time().frameCount, level); }

 protected:
  void onStart() override {
    // Subscribing with the component itself, not a bare lambda, ties the handler to that
    // component's life: there is no unsubscribe here, and the raise passes over it once it is
    // destroyed.
    Utility::QualityLevelChange.subscribe(this, &LevelSetter::OnQualityLevelChange);
  }
  void onUpdate() override {
    if (time().frameCount == setAtFrame) quality().setLevel(0);
  }
};

TEST_F(QualityLevels, TheWatchTellsTheFirstLevelAndALaterChangeInTheirOwnFrames) {
  engine::Runtime r;
  Utilities::QualityLevelWatch::of(r);
  // Asking a second time returns the system already registered with the runtime, so there is one
  // watch and one check per frame.
  EXPECT_EQ(&Utilities::QualityLevelWatch::of(r), r.system<Utilities::QualityLevelWatch>());
  auto& setter = r.createObject("Settings").addComponent<LevelSetter>();
  setter.setAtFrame = 5;
  for (int i = 0; i < 10; ++i) r.runFrame(1.0f / 60.0f);
  // The first frame tells the start-up level (High) to a component that subscribed in its
  // start; a level set in an update is told before that frame is drawn.
  EXPECT_EQ(setter.heard, (std::vector<std::pair<uint64_t, int>>{{0, 2}, {5, 0}}));

  r.destroy(setter.object());
  // The destruction takes effect in this frame, before the level changes, so the next raise meets
  // a subscriber that is gone. That lastQualityLevel reaches 1 shows the check still ran to its
  // end.
  r.runFrame(1.0f / 60.0f);
  quality().setLevel(1);
  r.runFrame(1.0f / 60.0f);  // a destroyed subscriber is skipped
  EXPECT_EQ(Utility::lastQualityLevel, 1);
}

TEST(RemoveWhitespace, RemovesEveryKindOfWhiteSpaceAndKeepsTheRest) {
  struct Case {
    const char* label;
    std::string input;
    std::string expected;
  };
  // The near misses share leading bytes with real white space: U+2010 is E2 80 90 while U+200A is
  // E2 80 8A, so a match on the first two bytes would remove too much. In the broken case the
  // space goes although it follows an unfinished sequence, and the stray bytes stay. Its expected
  // text is split in two because a hex escape would otherwise swallow the b as another digit.
  const Case cases[] = {
      {"leading, inner, trailing", "  Hi  there ", "Hithere"},
      {"tabs", "\tA\t\tB\t", "AB"},
      {"line breaks", "one\r\ntwo\nthree\r", "onetwothree"},
      {"vertical tab, form feed", "a\vb\fc", "abc"},
      {"no-break space", "10\u00a0km", "10km"},
      {"next line", "a\u0085b", "ab"},
      {"ogham space", "a\u1680b", "ab"},
      {"en quad to hair space", "a\u2000b\u2005c\u200ad", "abcd"},
      {"line, paragraph separators", "a\u2028b\u2029c", "abc"},
      {"narrow no-break, maths, ideographic", "a\u202fb\u205fc\u3000d", "abcd"},
      {"all white", " \t\r\n\u00a0\u2009\u3000 ", ""},
      {"empty", "", ""},
      {"letters kept", "caf\u00e9 \u65e5\u672c", "caf\u00e9\u65e5\u672c"},
      {"zero-width space is not white", "a\u200bb", "a\u200bb"},
      {"near misses kept", "\u2010\u2030\u0100", "\u2010\u2030\u0100"},
      {"broken UTF-8 kept", "a\xe2\x80 b\xc2", "a\xe2\x80" "b\xc2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utility::RemoveWhitespace(c.input), c.expected) << c.label;
}

struct SceneHelpers : ::testing::Test {
  engine::Runtime r;
  // This initialiser uses r, so r has to stay declared above it.
  engine::SceneObject& parent = r.createObject("Panel");
  // Handles, not pointers, because they turn false when their object is destroyed and can still be
  // asked afterwards.
  std::vector<engine::ObjectHandle> children;

  void SetUp() override {
    for (const char* name : {"A", "B", "C"})
      children.emplace_back(&r.createObject(name, &parent));
  }
  void frame() { r.runFrame(1.0f / 60.0f); }
};

TEST_F(SceneHelpers, SafeDestroyTakesNothingAndGoneThingsAndDestroysAtTheFrameEnd) {
  // A bare nullptr would fit several overloads, so the casts pick one for each call.
  Utility::SafeDestroy(static_cast<engine::SceneObject*>(nullptr));
  Utility::SafeDestroy(static_cast<engine::Component*>(nullptr));
  Utility::SafeDestroyChildren(static_cast<engine::SceneObject*>(nullptr));
  Utility::SafeDestroyChildren(static_cast<engine::Transform*>(nullptr));

  engine::SceneObject* a = children[0].get();
  // Destruction waits for the end of the frame, so the raw pointer is still valid for the second
  // call, which must not count as another destruction.
  Utility::SafeDestroy(a);
  Utility::SafeDestroy(a);  // already on its way
  EXPECT_TRUE(children[0]) << "destroyed at the end of the frame";
  frame();
  EXPECT_FALSE(children[0]);
  EXPECT_EQ(parent.childCount(), 2u);

  auto& rect = children[1]->addComponent<engine::ui::UiRect>();
  engine::Handle<engine::Component> rectHandle(&rect);
  // Given a component, the helper removes only that component; the object carrying it stays.
  Utility::SafeDestroy(&rect);
  frame();
  EXPECT_FALSE(rectHandle);
  EXPECT_TRUE(children[1]);
}

TEST_F(SceneHelpers, SafeDestroyChildrenTakesEveryChildAndLeavesTheParent) {
  // The first pass removes A, B and C through the object overload. D and E are then created so
  // that the second pass, through the transform, has children to remove.
  for (bool byTransform : {false, true}) {
    SCOPED_TRACE(byTransform ? "by transform" : "by object");
    if (byTransform) Utility::SafeDestroyChildren(&parent.transform());
    else Utility::SafeDestroyChildren(&parent);
    frame();
    EXPECT_EQ(parent.childCount(), 0u);
    for (const auto& c : children) EXPECT_FALSE(c);
    children.clear();
    for (const char* name : {"D", "E"}) children.emplace_back(&r.createObject(name, &parent));
  }
  EXPECT_EQ(r.findObject("Panel"), &parent);
}

TEST_F(SceneHelpers, ParentAndFillRectMovesUnderTheParentAndCoversIt) {
  // The parent is moved off the origin so that the two ways of reparenting differ: keeping the
  // world placement would give a local position of (-97, -46, 0) instead of (3, 4, 0).
  parent.transform().setPosition({100.0f, 50.0f, 0.0f});
  auto& loose = r.createObject("Badge");
  loose.transform().setPosition({3.0f, 4.0f, 0.0f});
  auto& rect = loose.addComponent<engine::ui::UiRect>();
  // Every value starts away from its filled state, so a field that was left alone would show up
  // below.
  rect.setAnchors({0.2f, 0.3f}, {0.4f, 0.9f});
  rect.anchoredPosition = {12.0f, -8.0f};
  rect.sizeDelta = {40.0f, 20.0f};
  rect.pivot = {0.0f, 1.0f};

  Utility::ParentAndFillRect(&loose, &parent);
  EXPECT_EQ(loose.parent(), &parent);
  EXPECT_EQ(parent.child(parent.childCount() - 1), &loose) << "the last child";
  EXPECT_EQ(loose.transform().localPosition(), glm::vec3(3.0f, 4.0f, 0.0f))
      << "the world placement is not kept";
  // Anchors from 0 to 1 with zero offsets make the rect's edges coincide with those of its parent.
  EXPECT_EQ(rect.anchorMin, glm::vec2(0.0f));
  EXPECT_EQ(rect.anchorMax, glm::vec2(1.0f));
  EXPECT_EQ(rect.offsetMin(), glm::vec2(0.0f));
  EXPECT_EQ(rect.offsetMax(), glm::vec2(0.0f));

  auto& bare = r.createObject("Bare");
  Utility::ParentAndFillRect(&bare, &parent);
  ASSERT_NE(bare.getComponent<engine::ui::UiRect>(), nullptr) << "a rect to stretch";
  EXPECT_EQ(bare.getComponent<engine::ui::UiRect>()->anchorMax, glm::vec2(1.0f));
  // A null child is accepted: the call has only to return.
  Utility::ParentAndFillRect(nullptr, &parent);
}

}  // namespace
