// The quality levels as the project names them, the change event and its once-a-frame
// check, white space removal on UTF-8 text, and the scene helpers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiRect.h"
#include "game/diagnostics/Utility.h"

using Utilities::Utility;

namespace {

// A runtime of its own per test: its quality settings and its Utility start from scratch.
struct QualityLevels : ::testing::Test {
  engine::Runtime r;
  engine::render::QualitySettings& quality = engine::render::QualitySettings::of(r);
  Utility& utility = Utility::of(r);
  std::vector<std::pair<int, int>> heard;  // (level, true level) per raise

  void listen() {
    utility.QualityLevelChange.subscribe(
        [this](int level, int trueLevel) { heard.emplace_back(level, trueLevel); });
  }
};

TEST_F(QualityLevels, NamesMapOntoTheProjectsLevelsExactly) {
  struct Case {
    std::vector<std::string> names;
    int level;
    int trueLevel;
  };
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
    quality.setLevelNames(c.names);
    SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.names.size()));
    EXPECT_EQ(utility.GetTrueQualityLevel(c.level), c.trueLevel);
    quality.setLevel(c.level);
    if (quality.level() == c.level) {
      EXPECT_EQ(utility.GetTrueQualityLevel(), c.trueLevel);
    }
  }
}

TEST_F(QualityLevels, ACheckRaisesOncePerChangeAndTheFirstAlways) {
  listen();
  quality.setLevel(1);
  utility.CheckQualityLevel();
  utility.CheckQualityLevel();
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 1}})) << "two checks, no change";
  EXPECT_EQ(utility.lastQualityLevel, 1);

  quality.setLevel(0);
  quality.setLevel(1);  // and back before the next check: no change to tell
  utility.CheckQualityLevel();
  EXPECT_EQ(heard.size(), 1u);

  quality.setLevelNames({"Low", "Medium", "High", "Ultra"});
  quality.setLevel(3);
  utility.CheckQualityLevel();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard.back(), std::make_pair(3, -1));
}

TEST_F(QualityLevels, AChangeWithNoSubscribersIsSeenAndNotToldLater) {
  quality.setLevel(0);
  utility.CheckQualityLevel();
  EXPECT_EQ(utility.lastQualityLevel, 0);
  listen();
  utility.CheckQualityLevel();
  EXPECT_TRUE(heard.empty());
}

TEST_F(QualityLevels, HandlersRunInSubscriptionOrderAndUnsubscribeByTheirId) {
  std::string order;
  utility.QualityLevelChange.subscribe([&](int, int) { order += 'a'; });
  const auto b = utility.QualityLevelChange.subscribe([&](int, int) {
    order += 'b';
    // Subscribing during a raise takes effect from the next one.
    utility.QualityLevelChange.subscribe([&](int, int) { order += 'd'; });
  });
  utility.QualityLevelChange.subscribe([&](int, int) { order += 'c'; });
  utility.CheckQualityLevel();
  EXPECT_EQ(order, "abc");

  EXPECT_TRUE(utility.QualityLevelChange.unsubscribe(b));
  EXPECT_FALSE(utility.QualityLevelChange.unsubscribe(b));
  order.clear();
  quality.setLevel(0);
  utility.CheckQualityLevel();
  EXPECT_EQ(order, "acd");
}

struct LevelSetter : engine::Component {
  uint64_t setAtFrame = 0;
  std::vector<std::pair<uint64_t, int>> heard;  // (frame, level)
  void OnQualityLevelChange(int level, int) { heard.emplace_back(time().frameCount, level); }

 protected:
  void onStart() override {
    Utility::of(runtime()).QualityLevelChange.subscribe(this, &LevelSetter::OnQualityLevelChange);
  }
  void onUpdate() override {
    if (time().frameCount == setAtFrame) engine::render::QualitySettings::of(runtime()).setLevel(0);
  }
};

TEST_F(QualityLevels, TheRuntimesUtilityTellsTheFirstLevelAndALaterChangeInTheirOwnFrames) {
  EXPECT_EQ(&Utility::of(r), r.system<Utility>());
  auto& setter = r.createObject("Settings").addComponent<LevelSetter>();
  setter.setAtFrame = 5;
  for (int i = 0; i < 10; ++i) r.runFrame(1.0f / 60.0f);
  // The first frame tells the start-up level (High) to a component that subscribed in its
  // start; a level set in an update is told before that frame is drawn.
  EXPECT_EQ(setter.heard, (std::vector<std::pair<uint64_t, int>>{{0, 2}, {5, 0}}));

  r.destroy(setter.object());
  r.runFrame(1.0f / 60.0f);
  quality.setLevel(1);
  r.runFrame(1.0f / 60.0f);  // a destroyed subscriber is skipped
  EXPECT_EQ(utility.lastQualityLevel, 1);
}

// Each runtime keeps its own level, its own subscribers and its own last check: a change in
// one is never heard in another, and a new runtime starts from High with no level seen.
TEST_F(QualityLevels, EachRuntimeHasItsOwnLevelAndListeners) {
  listen();
  quality.setLevel(0);
  utility.CheckQualityLevel();
  {
    engine::Runtime other;
    Utility& theirs = Utility::of(other);
    EXPECT_EQ(engine::render::QualitySettings::of(other).level(),
              engine::render::QualitySettings::kHigh);
    EXPECT_EQ(theirs.lastQualityLevel, -1);
    EXPECT_EQ(theirs.QualityLevelChange.subscriberCount(), 0u);
    int heardThere = 0;
    theirs.QualityLevelChange.subscribe([&](int, int) { ++heardThere; });
    engine::render::QualitySettings::of(other).setLevel(1);
    theirs.CheckQualityLevel();
    EXPECT_EQ(heardThere, 1);
  }
  EXPECT_EQ(quality.level(), 0);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// A subscription kept by something that outlives the event (a render feature held past its
// runtime's services) ends quietly; one that goes first is no longer called.
TEST(QualityLevelEventSubscription, EndsWithItsHolderAndSurvivesTheEvent) {
  int calls = 0;
  Utilities::QualityLevelEvent::Subscription kept;
  {
    Utilities::QualityLevelEvent event;
    {
      auto brief = event.subscribeWhile([&](int, int) { calls += 10; });
      kept = event.subscribeWhile([&](int, int) { ++calls; });
      event.raise(0, 0);
      EXPECT_EQ(calls, 11);
    }
    event.raise(0, 0);
    EXPECT_EQ(calls, 12) << "the brief one ended with its scope";
    EXPECT_EQ(event.subscriberCount(), 1u);
    EXPECT_TRUE(kept);
  }
  EXPECT_FALSE(kept) << "the event is gone";
  kept.reset();  // nothing to undo, nothing touched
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
