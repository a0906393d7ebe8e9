/*
 * Covers the life of objects and components: when create, enable, start, the frame hooks, disable
 * and destroy run, and what delays or cancels them. Recorder components write their hooks to a log
 * that the tests compare after stepping the runtime. Creation and activation changes act at once
 * outside a build scope, whereas start waits for a frame and destruction for the end of one.
 * Handles, delayed calls and the frame-time cap are checked against the same loop.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/support/Recorder.h"

using engine::Runtime;
using testing_support::Log;
using testing_support::Recorder;
using testing_support::runFrames;

namespace {

// Drops entries that contain the text anywhere, so a component whose name contains a hook's name
// would lose all its entries.
Log without(const Log& log, const std::string& hook) {
  Log out;
  for (auto& l : log)
    if (l.find(hook) == std::string::npos) out.push_back(l);
  return out;
}

}  // namespace

TEST(Lifecycle, HooksRunInFrameOrder) {
  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  auto& obj = r.createObject("a");
  obj.addComponent<Recorder>(log, "a");
  EXPECT_EQ(log, (Log{"a.create", "a.enable"})) << "creation and enable run inside addComponent";

  r.time().fixedDeltaTime = 1.0f / 60.0f;  // exactly one fixed step per frame
  runFrames(r, 2);
  // Frame 0 is at time 0 (no fixed step yet); frame 1 has one.
  EXPECT_EQ(log, (Log{"a.create", "a.enable", "a.start", "a.update", "a.late", "a.fixed",
                      "a.update", "a.late"}));

  log.clear();
  // The destroyed component still takes part in the next frame in full, and its disable and
  // destroy close that frame.
  r.destroy(obj);
  EXPECT_TRUE(log.empty()) << "destroy waits for the end of the frame";
  runFrames(r, 1);
  EXPECT_EQ(log, (Log{"a.fixed", "a.update", "a.late", "a.disable", "a.destroy"}));
  log.clear();
  runFrames(r, 3);
  EXPECT_TRUE(log.empty()) << "a destroyed component is never called";
}

// Without a scope, a would be created and enabled before b exists. Here both are held back, then
// run object by object, and the starts come last. The inner braces matter: the scope has to end
// before the first frame.
TEST(Lifecycle, BuildScopeRunsAllCreationStepsBeforeAnyStart) {
  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  {
    Runtime::BuildScope scope(r);
    auto& a = r.createObject("a");
    a.addComponent<Recorder>(log, "a");
    r.createObject("b", &a).addComponent<Recorder>(log, "b");
    EXPECT_TRUE(log.empty()) << "nothing runs while the scene is being built";
  }
  runFrames(r, 1);
  EXPECT_EQ(without(without(log, "update"), "late"),
            (Log{"a.create", "a.enable", "b.create", "b.enable", "a.start", "b.start"}));
}

TEST(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationDoesNotRecreate) {
  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  auto& parent = r.createObject("p");
  parent.addComponent<Recorder>(log, "p");
  auto& child = r.createObject("c", &parent);
  auto& rec = child.addComponent<Recorder>(log, "c");
  runFrames(r, 1);
  log.clear();

  parent.setActive(false);
  EXPECT_EQ(log, (Log{"p.disable", "c.disable"}));
  // The child's own flag is untouched by its parent. That is why reactivating the parent brings
  // the child back without a separate call.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  const int updates = rec.updates;
  runFrames(r, 3);
  EXPECT_EQ(rec.updates, updates) << "an inactive object gets no updates";

  log.clear();
  parent.setActive(true);
  EXPECT_EQ(log, (Log{"p.enable", "c.enable"}));
}

// An inactive object holds back even create, however many frames pass. Activation then runs create
// and enable at once, and start follows in the next frame.
TEST(Lifecycle, ComponentOnInactiveObjectIsCreatedOnFirstActivation) {
  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  auto& obj = r.createObject("a");
  obj.setActive(false);
  obj.addComponent<Recorder>(log, "a");
  runFrames(r, 2);
  EXPECT_TRUE(log.empty());
  obj.setActive(true);
  EXPECT_EQ(log, (Log{"a.create", "a.enable"}));
  runFrames(r, 1);
  EXPECT_EQ(log[2], "a.start");
}

// Disabling before the first frame means that start has not run yet. It stays owed through the
// idle frames and runs in the first frame after enabling, just before the first update.
TEST(Lifecycle, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  auto& obj = r.createObject("a");
  auto& rec = obj.addComponent<Recorder>(log, "a");
  rec.setEnabled(false);
  runFrames(r, 2);
  EXPECT_EQ(log, (Log{"a.create", "a.enable", "a.disable"}));
  rec.setEnabled(true);
  runFrames(r, 1);
  EXPECT_EQ(without(without(log, "late"), "fixed"),
            (Log{"a.create", "a.enable", "a.disable", "a.enable", "a.start", "a.update"}));
}

TEST(Lifecycle, HandlesReadEmptyOnceTheTargetIsFreed) {
  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  auto& obj = r.createObject("a");
  engine::ObjectHandle handle(&obj);
  engine::Handle<Recorder> comp(&obj.addComponent<Recorder>(log, "a"));
  r.destroy(obj);
  EXPECT_TRUE(handle) << "still there until the end of the frame";
  // This is the last point where the reference may be used, since the frame below frees the
  // object.
  EXPECT_TRUE(obj.destroyPending());
  runFrames(r, 1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(comp);
  EXPECT_TRUE(handle == nullptr);

  // A new object that reuses the slot is not reached through the old handle.
  auto& other = r.createObject("b");
  // A plain pointer could match the new object if the memory is reused, so a handle must tell the
  // old occupant of a slot from the new one.
  EXPECT_FALSE(handle);
  EXPECT_EQ(engine::ObjectHandle(&other).get(), &other);
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  auto& obj = r.createObject("a");
  auto& a = obj.addComponent<Recorder>(log, "a");
  obj.addComponent<Recorder>(log, "b");
  // Passing the component rather than its object removes just that component, and its sibling
  // keeps updating.
  r.destroy(a);
  runFrames(r, 1);
  EXPECT_EQ(obj.componentCount(), 1u);
  log.clear();
  runFrames(r, 1);
  EXPECT_EQ(without(log, "late"), (Log{"b.update"}));
}

namespace {

// Stores the runtime's time at each call, so a test can check both how often and when a delayed
// call ran.
class Caller : public engine::Component {
 public:
  std::vector<double> calls;
  void Ping() { calls.push_back(time().time); }
};

}  // namespace

TEST(Lifecycle, DelayedCallsRunWhenDueAndAreCancelledByDestroy) {
  Runtime r;
  auto& obj = r.createObject("a");
  auto& c = obj.addComponent<Caller>();
  c.callLater(&Caller::Ping, 0.5f);
  c.callLater(&Caller::Ping, 1.0f);
  // The first frame is at time 0, so 31 frames end at 30/60 = 0.5 s: the first call is due and the
  // second is not.
  runFrames(r, 31);  // frames at t = 0 .. 0.5
  // Fatal on purpose, because the next line reads the first element.
  ASSERT_EQ(c.calls.size(), 1u);
  EXPECT_NEAR(c.calls[0], 0.5, 1e-4);

  c.cancelCall(&Caller::Ping);
  // Runs on to 1.5 s, well past the 1.0 s at which the cancelled call was due.
  runFrames(r, 60);
  EXPECT_EQ(c.calls.size(), 1u) << "cancelled";

  c.callLater(&Caller::Ping, 0.1f);
  engine::Handle<Caller> h(&c);
  r.destroy(obj);
  // 30 frames cover 0.5 s, beyond the 0.1 s delay. The component is freed in the first of them, so
  // from here on only the handle and the queue are checked, not its list of calls. An empty queue
  // shows that the call was dropped and is not still waiting.
  runFrames(r, 30);
  EXPECT_FALSE(h);
  EXPECT_EQ(r.delayedCalls().pending(), 0u);
}

TEST(Lifecycle, FrameTimeIsCappedAndFixedStepsCatchUp) {
  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  r.createObject("a").addComponent<Recorder>(log, "a");
  runFrames(r, 1);
  log.clear();
  // The 5 s frame is cut to 1/3 s. At 0.02 s per fixed step that is 16.67 steps, so 16 whole ones
  // run. The total time is also 1/3 s, because the frame before it was at time 0.
  r.runFrame(5.0f);  // a stall
  EXPECT_FLOAT_EQ(r.time().deltaTime, 1.0f / 3.0f);
  EXPECT_NEAR(r.time().time, 1.0 / 3.0, 1e-6);
  const auto fixed = std::count(log.begin(), log.end(), "a.fixed");
  EXPECT_EQ(fixed, 16) << "one fixed step per 0.02 s of the capped frame";
}
