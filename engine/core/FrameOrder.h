#pragma once
// The order of one frame. This is the one place it is written down; Runtime::runFrame
// follows it step by step and every service hooks into one of the phases below.
//
//   1. Clock: game time advances by the (capped) frame time.
//   2. Input                       services poll devices       FramePhase::Input
//   3. Start of new components     onStart, once, before their first update
//   4. Zero or more fixed steps, each:
//        a. onFixedStep of every live component
//        b. physics step                                       FramePhase::PhysicsStep
//        c. trigger callbacks (enter, stay, exit)              FramePhase::PhysicsCallbacks
//   5. onStart of components created during the fixed steps
//   6. onUpdate of every live component
//   7. Timed routines whose waits have ended resume
//   8. Delayed calls that are due run
//   9. Tweens advance                                          FramePhase::Tweens
//  10. onLateUpdate of every live component
//  11. Animation evaluation                                    FramePhase::Animation
//  12. Camera evaluation                                       FramePhase::Cameras
//  13. Presentation: onPresent of every live component: work only the picture needs, on the
//      frame's final state with the cameras placed. A run that presents nothing
//      (Runtime::setPresenting(false): headless) never enters this step, so nothing the game
//      decides may read what it writes.
//  14. Worker jobs start: work on this frame's final state     FramePhase::ScheduleJobs
//      (e.g. the wave sampler's points) goes to the worker threads, to run while the frame
//      renders and the next one begins; whoever needs a result completes its job (the next
//      frame at the earliest). Headless runs run this phase too.
//  15. Render                                                  FramePhase::Render
//  16. End of frame: pending destroys, then a requested scene load; FramePhase::EndOfFrame
//      runs just before them.
//
// A paused frame (Runtime::setPaused) keeps game time still and runs only steps 2, 12, 14, 15
// and 16: the devices are read and the menus answer, the picture is drawn, scene loads
// happen; no component hook, routine, delayed call, tween, physics step or animation runs.
// A pause asked for during a frame starts with the next one, so every frame is either wholly
// paused or wholly running.
//
// Each sweep of a hook (onFixedStep, onUpdate, onLateUpdate, onPresent) goes over the components
// whose class overrides it, in creation order; the others cost nothing.

namespace engine {

class Runtime;

enum class FramePhase {
  Input,
  PhysicsStep,
  PhysicsCallbacks,
  Tweens,
  Animation,
  Cameras,
  ScheduleJobs,
  Render,
  EndOfFrame,
};

// A runtime service (physics, tweens, audio, rendering...) driven by the frame loop.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual void onPhase(FramePhase phase, Runtime& runtime) = 0;
  // Called after the old scene's objects are gone and before the next scene is built.
  virtual void onSceneUnloaded(Runtime&) {}
  // Called at the start of the first frame that is paused, and of the first one that runs
  // again (sound stops and goes on here).
  virtual void onPauseChanged(bool /*paused*/, Runtime&) {}
};

}  // namespace engine
