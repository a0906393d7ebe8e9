/*
 * Runs the tweens of one runtime from a pool of reusable slots. start() fills a slot and returns a
 * handle, the handle's set-up calls edit that slot, and the Tweens phase advances it each frame. A
 * step adds time, reads the start value once the delay is over, turns time into an eased fraction
 * and writes it to the target. Finished slots are released before their callback runs. Callbacks
 * may re-enter the system and grow the pool, so slots are addressed by index across them.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine::tween {
namespace {

// Frame times are float sums; a pass that is this close to its end counts as ended.
constexpr double kTimeSlack = 1e-6;

// Process-wide, so a handle never matches a tween of another runtime either.
uint32_t nextSerial() {
  static uint32_t serial = 0;
  // Serial 0 marks a free slot and an empty handle, so the counter skips it when it wraps.
  if (++serial == 0) serial = 1;
  return serial;
}

}  // namespace

struct TweenSystem::Impl {
  struct Slot {
    uint32_t serial = 0;  // 0: free
    Request request;
    ObjectHandle target;
    // The has flags tell an owner that was never set from one that has died, since both leave an
    // empty handle.
    bool hasTarget = false;
    ObjectHandle linkObject;
    bool hasLinkObject = false;
    Handle<Component> linkComponent;
    bool hasLinkComponent = false;

    Ease ease = Ease::Linear;
    // Single runs from one end to the other, or -1 for endless; a ping-pong loop counts as two.
    int passes = 1;
    LoopType loopType = LoopType::Restart;

    // Meaning depends on the channel: a position or scale in xyz, an Euler angle in x, or up to
    // four components of a value.
    glm::vec4 from{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float applied = 0.0f;  // RotationByAxis: degrees turned so far

    double elapsed = 0.0;  // since the tween was made, delay included
    // Frame index before which advance() skips the slot, so a new tween first moves on a later
    // frame wherever its slot lies in the walk.
    uint64_t firstFrame = 0;
    bool started = false;
    bool paused = false;
  };

  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  // Slots in use, including those whose owner has died but which have not been released yet.
  size_t alive = 0;

  // Matches both index and serial, so a handle to an earlier tween in a reused slot finds nothing.
  // The pointer holds only until the pool grows.
  Slot* find(const TweenHandle& h) {
    if (h.serial_ == 0 || h.index_ >= slots.size()) return nullptr;
    Slot& s = slots[h.index_];
    return s.serial == h.serial_ ? &s : nullptr;
  }

  static bool ownersAlive(const Slot& s) {
    if (s.hasTarget && !s.target) return false;
    if (s.hasLinkObject && !s.linkObject) return false;
    if (s.hasLinkComponent && !s.linkComponent) return false;
    return true;
  }

  // The slot must be in use: a second release would list the index twice and miscount alive.
  // Clearing the functions frees what they captured now and not at the next reuse.
  void release(uint32_t index) {
    Slot& s = slots[index];
    s.serial = 0;
    s.request.get = nullptr;
    s.request.set = nullptr;
    s.request.onComplete = nullptr;
    freeSlots.push_back(index);
    --alive;
  }

  // Runs at the first step after the delay and not in start(), so the tween sets off from wherever
  // the target is by then. The target must be alive.
  static void captureStart(Slot& s) {
    const Request& r = s.request;
    switch (r.channel) {
      case Channel::Position: {
        Transform& t = s.target->transform();
        s.from = glm::vec4(r.local ? t.localPosition() : t.position(), 0.0f);
        break;
      }
      case Channel::Rotation: {
        Transform& t = s.target->transform();
        s.fromRotation = r.local ? t.localRotation() : t.rotation();
        break;
      }
      case Channel::EulerAngle: {
        Transform& t = s.target->transform();
        // For this channel axisMask holds an axis index from 0 to 2, not bits as for Position.
        const int axis = r.axisMask;
        // With now = 350 and an end angle of 10, the difference is +20 and the end becomes 370, so
        // the turn does not go back through 180.
        const float now = (r.local ? t.localEulerAngles() : t.eulerAngles())[axis];
        s.from = glm::vec4(now, 0.0f, 0.0f, 0.0f);
        // Aim at the nearest equivalent of the end angle, so the turn takes the short way.
        s.request.to.x = now + math::deltaAngle(now, r.to.x);
        break;
      }
      case Channel::RotationByAxis:
        s.applied = 0.0f;
        break;
      case Channel::Scale:
        s.from = glm::vec4(s.target->transform().localScale(), 0.0f);
        break;
      case Channel::Value:
        // Without a getter the value starts from zero.
        s.from = r.get ? r.get() : glm::vec4(0.0f);
        break;
      case Channel::None:
        break;
    }
  }

  // Puts the target at eased fraction e of the way from the start to the end value.
  static void apply(Slot& s, float e) {
    const Request& r = s.request;
    switch (r.channel) {
      case Channel::Position: {
        Transform& t = s.target->transform();
        // Starts from the current position so that axes outside the mask keep what others wrote:
        // mask 5 moves x and z and leaves y alone.
        glm::vec3 p = r.local ? t.localPosition() : t.position();
        for (int i = 0; i < 3; ++i)
          if (r.axisMask & (1u << i)) p[i] = s.from[i] + (r.to[i] - s.from[i]) * e;
        if (r.local)
          t.setLocalPosition(p);
        else
          t.setPosition(p);
        break;
      }
      case Channel::Rotation: {
        Transform& t = s.target->transform();
        // Back and elastic curves give fractions outside 0 to 1, which a clamped slerp would
        // flatten.
        const glm::quat q = math::slerpUnclamped(s.fromRotation, r.toRotation, e);
        if (r.local)
          t.setLocalRotation(q);
        else
          t.setRotation(q);
        break;
      }
      case Channel::EulerAngle: {
        Transform& t = s.target->transform();
        glm::vec3 angles = r.local ? t.localEulerAngles() : t.eulerAngles();
        angles[r.axisMask] = s.from.x + (r.to.x - s.from.x) * e;
        if (r.local)
          t.setLocalEulerAngles(angles);
        else
          t.setEulerAngles(angles);
        break;
      }
      case Channel::RotationByAxis: {
        const float value = r.to.x * e;
        // Only the change since the last step is turned, so rotation from other sources is kept.
        // For 90 degrees, going from fraction 0.25 to 0.5 adds 45 - 22.5 = 22.5. A falling
        // fraction gives a negative delta, which is how rewinding and restarting undo the turn.
        const float delta = value - s.applied;
        s.applied = value;
        if (delta != 0.0f) {
          Transform& t = s.target->transform();
          // Multiplying on the right turns about the object's own axis, and normalizing stops
          // rounding errors from building up over many steps.
          t.setLocalRotation(glm::normalize(t.localRotation() * math::angleAxis(delta, r.axis)));
        }
        break;
      }
      case Channel::Scale: {
        Transform& t = s.target->transform();
        t.setLocalScale(glm::vec3(s.from) + (glm::vec3(r.to) - glm::vec3(s.from)) * e);
        break;
      }
      case Channel::Value:
        if (r.set) {
          glm::vec4 v = s.from + (r.to - s.from) * e;
          // Components beyond valueCount reach the setter as 0.
          for (int i = r.valueCount; i < 4; ++i) v[i] = 0.0f;
          r.set(v);
        }
        break;
      case Channel::None:
        break;
    }
  }

  // The eased fraction at tween time tau (after the delay); sets `done` on the last pass.
  static float fractionAt(const Slot& s, double tau, bool& done) {
    const double duration = s.request.duration;
    const int passes = s.passes;
    int pass = 0;
    double progress = 1.0;
    done = false;
    // Handled apart to avoid dividing by zero. It is done at once, even when endless, and uses the
    // last pass so that a ping-pong ends on its start value.
    if (duration <= 0.0) {
      done = true;
      pass = passes > 0 ? passes - 1 : 0;
    } else if (passes > 0 && tau >= passes * duration - kTimeSlack) {
      // Progress stays at 1, so a frame that overshoots still lands on the exact end.
      done = true;
      pass = passes - 1;
    } else {
      const double whole = std::floor(tau / duration);
      // With duration 2 and tau 2.5, whole is 1 and progress 0.25; a ping-pong turns that into
      // 0.75. Taking fmod before the cast keeps a very large pass count from overflowing int.
      pass = static_cast<int>(std::fmod(whole, 2.0));  // only its parity matters
      progress = (tau - whole * duration) / duration;
    }
    // Reversed before easing, so the way back retraces the same curve.
    if (s.loopType == LoopType::PingPong && pass % 2 == 1) progress = 1.0 - progress;
    return ease(s.ease, static_cast<float>(progress));
  }

  // Advances one live slot; returns true when it has finished (the caller completes it).
  bool step(Slot& s, double dt) {
    s.elapsed += dt;
    // Time past the delay carries over: a delay of 0.5 with 0.6 elapsed starts the tween at 0.1.
    const double tau = s.elapsed - s.request.delay;
    if (tau < -kTimeSlack) return false;
    if (!s.started) {
      captureStart(s);
      s.started = true;
    }
    bool done = false;
    // The slack lets tau be slightly negative, which floor() would count as pass -1.
    const float e = fractionAt(s, std::max(tau, 0.0), done);
    apply(s, e);
    return done;
  }

  void complete(uint32_t index) {
    // Moved out first because release() clears it. As the slot is freed before the call, the
    // tween's own handle is already dead inside its callback.
    std::function<void()> callback = std::move(slots[index].request.onComplete);
    release(index);
    // The callback may start or kill tweens, which may grow the pool: no slot reference
    // is held across it.
    if (callback) callback();
  }

  // Jumps to the end value (the start value after an even ping-pong count).
  void finishNow(uint32_t index) {
    Slot& s = slots[index];
    // A tween whose owner has gone is dropped without a callback, as in advance().
    if (!ownersAlive(s)) {
      release(index);
      return;
    }
    // A tween still in its delay has no start value yet, and apply() needs one.
    if (!s.started) {
      captureStart(s);
      s.started = true;
    }
    Slot end = s;  // only its timing matters below
    // An endless tween has no last pass, so it ends as if it had one: at the end value, even for a
    // ping-pong.
    end.passes = s.passes > 0 ? s.passes : 1;
    bool done = false;
    apply(s, fractionAt(end, end.passes * static_cast<double>(s.request.duration), done));
    complete(index);
  }

  void advance(double dt, uint64_t frame) {
    // Index loop: callbacks may append slots while we walk.
    for (uint32_t i = 0; i < slots.size(); ++i) {
      Slot& s = slots[i];
      // Paused slots are skipped before time is added, so elapsed stands still.
      if (s.serial == 0 || s.paused || frame < s.firstFrame) continue;
      if (!ownersAlive(s)) {
        release(i);  // died with its target: no callback
        continue;
      }
      if (step(s, dt)) complete(i);
    }
  }
};

TweenSystem::TweenSystem() : impl_(std::make_unique<Impl>()) {}
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::of(Runtime& runtime) {
  if (TweenSystem* s = runtime.system<TweenSystem>()) return *s;
  return runtime.addSystem<TweenSystem>();
}

TweenSystem* TweenSystem::current() {
  // Goes through of(), so a runtime without a tween system gets one on first use.
  return Runtime::hasCurrent() ? &of(Runtime::current()) : nullptr;
}

void TweenSystem::onPhase(FramePhase phase, Runtime& runtime) {
  if (phase != FramePhase::Tweens) return;
  impl_->advance(runtime.time().deltaTime, runtime.time().frameCount);
}

size_t TweenSystem::aliveCount() const {
  return impl_->alive;
}

void TweenSystem::killTweensOf(const SceneObject& object, bool complete) {
  for (uint32_t i = 0; i < impl_->slots.size(); ++i) {
    Impl::Slot& s = impl_->slots[i];
    if (s.serial == 0) continue;
    // Matches tweens that move the object and tweens linked to it; component links are not
    // compared.
    if (!s.target.sameTarget(&object) && !s.linkObject.sameTarget(&object)) continue;
    if (complete)
      impl_->finishNow(i);
    else
      impl_->release(i);
  }
}

// Without complete, targets stay where they are and callbacks do not run.
void TweenSystem::killAll(bool complete) {
  for (uint32_t i = 0; i < impl_->slots.size(); ++i) {
    if (impl_->slots[i].serial == 0) continue;
    if (complete)
      impl_->finishNow(i);
    else
      impl_->release(i);
  }
}

TweenHandle TweenSystem::start(Request request, Runtime& runtime) {
  Impl& m = *impl_;
  uint32_t index;
  if (!m.freeSlots.empty()) {
    index = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(m.slots.size());
    m.slots.emplace_back();
  }
  Impl::Slot& s = m.slots[index];
  // A reused slot still holds the old tween's links, easing and flags, and this resets them all.
  s = Impl::Slot{};
  s.serial = nextSerial();
  // Read before the request is moved from below.
  s.hasTarget = request.target != nullptr;
  s.target = request.target;
  s.request = std::move(request);
  s.request.delay = std::max(s.request.delay, 0.0f);
  s.firstFrame = runtime.time().nextFrameIndex();
  ++m.alive;
  return TweenHandle(index, s.serial);
}

// --- Operations on one tween, reached through its handle ------------------------------------

void TweenSystem::setEase(const TweenHandle& h, Ease ease) {
  if (auto* s = impl_->find(h)) s->ease = ease;
}

void TweenSystem::setDelay(const TweenHandle& h, float seconds) {
  // Ignored after the start, since changing the delay then would shift tween time and make the
  // target jump.
  if (auto* s = impl_->find(h); s && !s->started) s->request.delay = std::max(seconds, 0.0f);
}

void TweenSystem::setLoops(const TweenHandle& h, int loops, LoopType type) {
  if (auto* s = impl_->find(h)) {
    const int passesPerLoop = type == LoopType::PingPong ? 2 : 1;
    // Three ping-pong loops become 6 passes, 0 loops count as 1, and a negative number means
    // endless.
    s->passes = loops < 0 ? -1 : std::max(loops, 1) * passesPerLoop;
    s->loopType = type;
  }
}

void TweenSystem::setOnComplete(const TweenHandle& h, std::function<void()> callback) {
  if (auto* s = impl_->find(h)) s->request.onComplete = std::move(callback);
}

void TweenSystem::linkTo(const TweenHandle& h, const SceneObject& object) {
  if (auto* s = impl_->find(h)) {
    // A second link replaces the first, so one object link is held at a time.
    s->linkObject = &object;
    s->hasLinkObject = true;
  }
}

void TweenSystem::linkTo(const TweenHandle& h, const Component& component) {
  if (auto* s = impl_->find(h)) {
    s->linkComponent = &component;
    s->hasLinkComponent = true;
  }
}

void TweenSystem::setPaused(const TweenHandle& h, bool paused) {
  if (auto* s = impl_->find(h)) s->paused = paused;
}

void TweenSystem::rewind(const TweenHandle& h) {
  Impl::Slot* s = impl_->find(h);
  if (!s) return;
  // Must come before started is cleared: only a started tween has a start value to go back to. The
  // next play then reads the start value afresh.
  if (s->started && Impl::ownersAlive(*s)) Impl::apply(*s, 0.0f);
  s->started = false;
  s->elapsed = 0.0;
  s->paused = true;
}

void TweenSystem::kill(const TweenHandle& h, bool complete) {
  // Checks the handle only; the index is passed on because completing may run a callback that
  // grows the pool.
  if (!impl_->find(h)) return;
  if (complete)
    impl_->finishNow(h.index_);
  else
    impl_->release(h.index_);
}

bool TweenSystem::isAlive(const TweenHandle& h) const {
  const Impl::Slot* s = impl_->find(h);
  // Owners are checked here too, so a handle reads as dead as soon as its owner goes, before
  // advance() frees the slot.
  return s && Impl::ownersAlive(*s);
}

bool TweenSystem::isPlaying(const TweenHandle& h) const {
  const Impl::Slot* s = impl_->find(h);
  return s && Impl::ownersAlive(*s) && !s->paused;
}

}  // namespace engine::tween
