/*
 * Checks how a Runtime swaps scenes and how its component lookups keep up as objects and
 * components come and go. The scene tests register three small scenes, request a load, run a
 * frame, then read the active index, the observer's list and the order of lifecycle entries in a
 * shared log. The lookup tests query before and after each change, so an answer remembered from an
 * earlier query would show up as a wrong pointer. Recorders keep writing to the log during
 * shutdown, so it is declared ahead of the Runtime and destroyed after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/support/Recorder.h"

using engine::Runtime;
using testing_support::Log;
using testing_support::Recorder;
using testing_support::runFrames;

namespace {

// The scene builders and the load observer capture this, so a Build must stay in place and outlive
// the Runtime it registers with.
struct Build {
  Log log;
  std::vector<int> loads;
  void registerScenes(Runtime& r) {
    for (int i = 0; i < 3; ++i)
      r.scenes().add(
          {"scene" + std::to_string(i), [this, i](Runtime& rt) {
             auto& root = rt.createObject("root" + std::to_string(i));
             root.addComponent<Recorder>(log, "s" + std::to_string(i));
             rt.createObject("child", &root).addComponent<Recorder>(log, "c" + std::to_string(i));
           }});
    r.addSceneLoadedObserver([this](int index) { loads.push_back(index); });
  }
};

}  // namespace

TEST(Scenes, LoadReplacesAllScenesAfterTheFrameAndKeepsSurvivors) {
  Build b;
  Runtime r;
  b.registerScenes(r);
  r.start(0);
  auto& keeper = r.createObject("keeper");
  keeper.addComponent<Recorder>(b.log, "k");
  r.keepAcrossScenes(keeper);
  runFrames(r, 1);
  EXPECT_EQ(r.scenes().activeSceneIndex(), 0);

  b.log.clear();
  ASSERT_TRUE(r.scenes().loadScene(2));
  EXPECT_EQ(r.scenes().activeSceneIndex(), 0) << "the load waits for the end of the frame";
  EXPECT_NE(r.findObject("root0"), nullptr);
  runFrames(r, 1);
  EXPECT_EQ(r.scenes().activeSceneIndex(), 2);
  EXPECT_EQ(r.findObject("root0"), nullptr);
  EXPECT_NE(r.findObject("root2"), nullptr);
  EXPECT_NE(r.findObject("keeper"), nullptr);
  EXPECT_EQ(b.loads, (std::vector<int>{0, 2}));

  // Old scene: disable steps, then destroy steps; new scene: creation steps, starts next frame.
  Log tail(b.log.end() - 8, b.log.end());
  // Teardown goes in passes, both disables before either destroy, while creation finishes one
  // object at a time: the builder adds the root's Recorder before it creates the child, so
  // s2.enable precedes c2.create.
  EXPECT_EQ(tail, (Log{"s0.disable", "c0.disable", "s0.destroy", "c0.destroy", "s2.create",
                       "s2.enable", "c2.create", "c2.enable"}));
  b.log.clear();
  runFrames(r, 1);
  // Only the first two entries are compared, so whatever the frame logs after the starts does not
  // matter.
  EXPECT_EQ(Log(b.log.begin(), b.log.begin() + 2), (Log{"s2.start", "c2.start"}));
}

TEST(Scenes, AnIndexOutsideTheBuildLoadsNothing) {
  Build b;
  Runtime r;
  b.registerScenes(r);
  // Starting at 1 rather than 0 lets the last check tell a refused load from a fall back to the
  // first scene.
  r.start(1);
  EXPECT_FALSE(r.scenes().loadScene(3));
  EXPECT_FALSE(r.scenes().loadScene(-1));
  runFrames(r, 1);
  EXPECT_EQ(r.scenes().activeSceneIndex(), 1);
}

TEST(Scenes, FindComponentSeesOnlyActiveObjects) {
  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  auto& a = r.createObject("a");
  auto& ra = a.addComponent<Recorder>(log, "a");
  auto& b = r.createObject("b");
  auto& rb = b.addComponent<Recorder>(log, "b");
  auto visited = [&r] {
    std::vector<Recorder*> seen;
    r.forEachComponent<Recorder>([&seen](Recorder* c) { seen.push_back(c); });
    return seen;
  };
  EXPECT_EQ(r.findComponent<Recorder>(), &ra);
  EXPECT_EQ(visited(), (std::vector<Recorder*>{&ra, &rb}));
  a.setActive(false);
  EXPECT_EQ(r.findComponent<Recorder>(), &rb);
  EXPECT_EQ(visited(), (std::vector<Recorder*>{&rb})) << "the visit skips an inactive object";
  // No frame runs between this call and the lookups, so the object must drop out of them at once;
  // with a still inactive, nothing is left to find.
  r.destroy(b);
  EXPECT_EQ(r.findComponent<Recorder>(), nullptr) << "an object on its way out is not found";
  EXPECT_TRUE(visited().empty()) << "nor is it visited";
}

TEST(Scenes, FindComponentSeesComponentsAddedAndRemovedSinceTheLastLookup) {
  Log log;
  Runtime r;
  EXPECT_EQ(r.findComponent<Recorder>(), nullptr);
  auto& a = r.createObject("a").addComponent<Recorder>(log, "a");
  EXPECT_EQ(r.findComponent<Recorder>(), &a) << "added after a cached lookup";
  auto& b = r.createObject("b").addComponent<Recorder>(log, "b");
  std::vector<Recorder*> all;
  r.findComponents(all);
  EXPECT_EQ(all, (std::vector<Recorder*>{&a, &b}));
  r.destroy(a.object());
  r.runFrame(1.0f / 60.0f);
  EXPECT_EQ(r.findComponent<Recorder>(), &b) << "the freed one is gone from the cache";
}

TEST(Scenes, ComponentOnChildLooksAtThatChildOnly) {
  Log log;
  Runtime r;
  auto& parent = r.createObject("parent");
  r.createObject("bare", &parent);  // child 0: no component
  auto& first = r.createObject("first", &parent).addComponent<Recorder>(log, "first");
  auto& holder = r.createObject("holder", &parent);  // child 2: only a grandchild
  r.createObject("grandchild", &holder).addComponent<Recorder>(log, "deep");
  // The parent's own Recorder must not be returned for index 0, whose child has none.
  parent.addComponent<Recorder>(log, "parent");

  struct Case {
    size_t index;
    const Recorder* expected;
  };
  // The three children have indices 0 to 2, so 3 is the first one past the end.
  const Case cases[] = {{0, nullptr}, {1, &first}, {2, nullptr}, {3, nullptr}, {99, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(parent.componentOnChild<Recorder>(c.index), c.expected);
  }
}

namespace {
struct Marker : engine::Component {};
// Derives from Marker so that a lookup by the base type has to match it too.
struct SpecialMarker : Marker {};
}  // namespace

TEST(Scenes, GetComponentSeesComponentsAddedAndRemovedSinceTheLastLookup) {
  Log log;
  Runtime r;
  auto& o = r.createObject("o");
  auto& recorder = o.addComponent<Recorder>(log, "o");
  EXPECT_EQ(o.getComponent<Marker>(), nullptr);
  EXPECT_EQ(o.getComponent<SpecialMarker>(), nullptr);
  auto& special = o.addComponent<SpecialMarker>();
  EXPECT_EQ(o.getComponent<Marker>(), &special) << "added after a lookup that found none";
  EXPECT_EQ(o.getComponent<SpecialMarker>(), &special);
  auto& plain = o.addComponent<Marker>();
  EXPECT_EQ(o.getComponent<Marker>(), &special) << "the first one in order stays the answer";
  // Removes one component and leaves its object alive; plain then answers for Marker but not for
  // SpecialMarker, since it is only the base type.
  r.destroy(special);
  r.runFrame(1.0f / 60.0f);
  EXPECT_EQ(o.getComponent<Marker>(), &plain) << "the freed one is no longer the answer";
  EXPECT_EQ(o.getComponent<SpecialMarker>(), nullptr);
  EXPECT_EQ(o.getComponent<Recorder>(), &recorder);
  EXPECT_EQ(o.getComponent<const Marker>(), &plain) << "a const lookup is the same lookup";
}
