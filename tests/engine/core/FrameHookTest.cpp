/*
 * Appends a short string to a shared log from each hook under test, then compares the whole log
 * with an expected list, so a missing, extra or misplaced call fails. The first two tests run one
 * frame and clear the log before measuring, which keeps creation and start messages out of the
 * result. The parameterised sweep changes the scene from inside a component's update, so the
 * change lands while the frame loop is partway through its components. The last test logs two
 * runtime phases as well, to place the presentation hook between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "tests/support/Recorder.h"

using engine::Component;
using engine::Runtime;
using engine::SceneObject;
using testing_support::Log;
using testing_support::Recorder;
using testing_support::runFrames;

// The frame loop visits a component only for the hooks its class overrides; these check that
// every override is still called, in creation order, whatever changes during the sweep.
namespace {

class UpdatesOnly : public Component {
 public:
  UpdatesOnly(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
  void onUpdate() override { log_->push_back(name_ + ".update"); }  // public on purpose

 protected:
  Log* log_;
  std::string name_;
};

// The override is private here and public in UpdatesOnly, so a hook has to be found whatever
// access its class gives it.
class LateOnly : public Component {
 public:
  LateOnly(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}

 private:
  void onLateUpdate() override { log_->push_back(name_ + ".late"); }
  Log* log_;
  std::string name_;
};

// Overrides nothing itself: the hooks come from its bases.
class InheritsBoth : public UpdatesOnly {
 public:
  using UpdatesOnly::UpdatesOnly;
};
class InheritsLate : public LateOnly {
 public:
  using LateOnly::LateOnly;
};

// Stands between two hooked components in the first test and must add no entry and shift no other.
class Inert : public Component {};

}  // namespace

// Order is by phase first, then by creation across objects: "late" is created first yet logs after
// all the updates, and "inhLate" on the child comes before "all", which was added to the parent
// later.
TEST(FrameHooks, EveryOverrideIsCalledInCreationOrderWhereverItIsDeclared) {
  Log log;
  Runtime r;
  r.time().fixedDeltaTime = 1.0f / 60.0f;
  auto& o = r.createObject("o");
  o.addComponent<LateOnly>(log, "late");
  o.addComponent<Inert>();
  o.addComponent<UpdatesOnly>(log, "upd");
  r.createObject("child", &o).addComponent<InheritsLate>(log, "inhLate");
  o.addComponent<Recorder>(log, "all");
  o.addComponent<InheritsBoth>(log, "inhUpd");
  runFrames(r, 1);
  log.clear();
  runFrames(r, 1);
  EXPECT_EQ(log, (Log{"all.fixed", "upd.update", "all.update", "inhUpd.update", "late.late",
                      "inhLate.late", "all.late"}));
}

// Objects "a", "b", "c", each with a Recorder, and between a's and b's an actor that runs the
// case's action in its update of every frame. No fixed steps. The log covers frames 1 and 2
// (and 3 where a case says so), with "--" between frames.
struct Sweep {
  Sweep() {
    r.time().fixedDeltaTime = 0.0f;
    a = &r.createObject("a").addComponent<Recorder>(log, "a");
    // The actor is handed a Sweep whose b and c are not set yet. It only stores the reference, and
    // actions read those pointers in later frames. The Sweep must therefore stay where it was
    // built.
    r.createObject("actor").addComponent<Actor>(*this);
    b = &r.createObject("b").addComponent<Recorder>(log, "b");
    c = &r.createObject("c").addComponent<Recorder>(log, "c");
  }
  class Actor : public Component {
   public:
    explicit Actor(Sweep& s) : s_(s) {}

   protected:
    void onUpdate() override {
      s_.log.push_back("actor.update");
      // The action is still empty in the first frame, and calling an empty std::function would
      // throw.
      if (s_.action) s_.action(s_, s_.frame);
    }

   private:
    Sweep& s_;
  };

  Log log;  // outlives the runtime, whose shutdown still logs
  Runtime r;
  // Non-owning pointers into the runtime. No case uses one after the frame that destroys its
  // component.
  Recorder* a;
  Recorder* b;
  Recorder* c;
  int frame = 0;
  std::function<void(Sweep&, int frame)> action;
};

struct SweepCase {
  const char* name;
  std::function<void(Sweep&, int frame)> action;
  Log expected;
  int frames = 2;
};

const SweepCase kSweeps[] = {
    {"AddedComponentWaitsForItsStart",
     [](Sweep& s, int frame) {
       // Create and enable are logged at once, inside the actor's update, but start waits for
       // frame 2, where it precedes every update.
       if (frame == 1) s.c->object().addComponent<Recorder>(s.log, "n");
     },
     {"a.update", "actor.update", "n.create", "n.enable", "b.update", "c.update",     "a.late",
      "b.late",   "c.late",       "--",       "n.start",  "a.update", "actor.update", "b.update",
      "c.update", "n.update",     "a.late",   "b.late",   "c.late",   "n.late"}},
    {"LaterComponentDisabled",
     [](Sweep& s, int frame) {
       // b's turn is still to come, so it loses both its update and its late update in this frame.
       if (frame == 1) s.b->setEnabled(false);
     },
     {"a.update", "actor.update", "b.disable", "c.update", "a.late", "c.late", "--", "a.update",
      "actor.update", "c.update", "a.late", "c.late"}},
    {"EarlierComponentDisabledMissesItsLateUpdate",
     [](Sweep& s, int frame) {
       // a has already updated when the actor runs, so only its late update is lost in frame 1.
       if (frame == 1) s.a->setEnabled(false);
     },
     {"a.update", "actor.update", "a.disable", "b.update", "c.update", "b.late", "c.late", "--",
      "actor.update", "b.update", "c.update", "b.late", "c.late"}},
    {"DisabledComponentEnabledBeforeItsTurn",
     [](Sweep& s, int frame) {
       if (frame == 1) s.c->setEnabled(false);
       // c comes after the actor, so it updates in the same frame it is enabled, with no second
       // start.
       if (frame == 2) s.c->setEnabled(true);
     },
     {"a.update", "actor.update", "c.disable", "b.update", "a.late", "b.late", "--", "a.update",
      "actor.update", "c.enable", "b.update", "c.update", "a.late", "b.late", "c.late"}},
    {"ObjectDeactivatedAndActivatedAgain",
     [](Sweep& s, int frame) {
       if (frame != 1) return;
       s.b->object().setActive(false);
       // Switching off and on before b's turn must neither skip nor repeat its update, nor move it
       // behind c.
       s.b->object().setActive(true);
     },
     {"a.update", "actor.update", "b.disable", "b.enable", "b.update", "c.update", "a.late",
      "b.late", "c.late", "--", "a.update", "actor.update", "b.update", "c.update", "a.late",
      "b.late", "c.late"}},
    {"DestroyedComponentRunsToTheEndOfTheFrame",
     [](Sweep& s, int frame) {
       // Destruction is deferred: b still gets its update and late update, and its disable and
       // destroy close the frame.
       if (frame == 1) s.r.destroy(*s.b);
     },
     {"a.update", "actor.update", "b.update", "c.update", "a.late", "b.late", "c.late", "b.disable",
      "b.destroy", "--", "a.update", "actor.update", "c.update", "a.late", "c.late"}},
    {"DestroysAndAdditionsOverTwoFrames",
     // The lists close their gaps at the end of frame 1; frame 2 destroys by the new places.
     [](Sweep& s, int frame) {
       if (frame == 1) {
         s.r.destroy(s.a->object());
         s.r.createObject("d").addComponent<Recorder>(s.log, "d");
       }
       // With a gone, c has moved from fourth to third among the updates and from third to second
       // among the late updates, as the actor has none. A stale place would drop the wrong
       // component, which frame 3 would show.
       if (frame == 2) s.r.destroy(*s.c);
     },
     {"a.update", "actor.update", "d.create",  "d.enable",  "b.update",  "c.update",
      "a.late",   "b.late",       "c.late",    "a.disable", "a.destroy", "--",
      "d.start",  "actor.update", "b.update",  "c.update",  "d.update",  "b.late",
      "c.late",   "d.late",       "c.disable", "c.destroy", "--",        "actor.update",
      "b.update", "d.update",     "b.late",    "d.late"},
     3},
};

class FrameHookSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FrameHookSweep, ChangesDuringTheSweepTakeEffectAsInCreationOrder) {
  Sweep s;
  runFrames(s.r, 1);
  s.log.clear();
  // Set only after the first frame, so the case's frame 1 starts with a, b and c already started.
  s.action = GetParam().action;
  for (int frame = 1; frame <= GetParam().frames; ++frame) {
    if (frame > 1) s.log.push_back("--");
    // Must be set before the frame runs, because the actor reads it during its update.
    s.frame = frame;
    runFrames(s.r, 1);
  }
  EXPECT_EQ(s.log, GetParam().expected);
}

// The case name becomes part of the test name, so it must be unique and hold only characters
// GoogleTest accepts there, with no spaces.
INSTANTIATE_TEST_SUITE_P(Core, FrameHookSweep, ::testing::ValuesIn(kSweeps),
                         [](const auto& info) { return std::string(info.param.name); });

// The presentation step: after the cameras are placed and before the jobs start, only in a
// running frame of a run that presents.
namespace {

class Presenter : public Component {
 public:
  explicit Presenter(Log& log) : log_(&log) {}

 private:
  void onLateUpdate() override { log_->push_back("late"); }
  void onPresent() override { log_->push_back("present"); }
  Log* log_;
};

class PhaseLog : public engine::RuntimeSystem {
 public:
  explicit PhaseLog(Log& log) : log_(&log) {}
  void onPhase(engine::FramePhase phase, Runtime&) override {
    // Only the two phases on either side of presentation are logged, and the others pass silently.
    if (phase == engine::FramePhase::Cameras) log_->push_back("cameras");
    if (phase == engine::FramePhase::ScheduleJobs) log_->push_back("jobs");
  }

 private:
  Log* log_;
};

}  // namespace

TEST(FrameHooks, PresentationRunsAfterTheCamerasOnlyInRunningFramesOfARunThatPresents) {
  Log log;
  Runtime r;
  r.addSystem<PhaseLog>(log);
  r.createObject("o").addComponent<Presenter>(log);
  // No frame is thrown away here, since neither class logs creation or start.
  runFrames(r, 1);
  EXPECT_EQ(log, (Log{"late", "cameras", "present", "jobs"}));
  log.clear();
  r.setPresenting(false);
  runFrames(r, 1);
  EXPECT_EQ(log, (Log{"late", "cameras", "jobs"})) << "headless: never entered";
  log.clear();
  // Presenting is turned back on first, so that the pause alone accounts for the missing
  // "present".
  r.setPresenting(true);
  r.setPaused(true);
  runFrames(r, 1);
  EXPECT_EQ(log, (Log{"cameras", "jobs"})) << "paused: no component hook";
}
