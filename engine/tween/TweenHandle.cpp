/*
 * Forwards each handle call to the tween system of the current runtime, which checks the handle's
 * index and serial before acting. The system is looked up on each call and not stored, so a handle
 * holds no pointer that could dangle. With no current runtime, set-up and control calls do nothing
 * and the queries answer false.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenSystem.h"

namespace engine::tween {

TweenHandle& TweenHandle::setEase(Ease ease) {
  if (auto* s = TweenSystem::current()) s->setEase(*this, ease);
  return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
  // Has an effect only until the tween has read its start value.
  if (auto* s = TweenSystem::current()) s->setDelay(*this, seconds);
  return *this;
}

TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
  if (auto* s = TweenSystem::current()) s->setLoops(*this, loops, type);
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  // Replaces an earlier callback; there is no list.
  if (auto* s = TweenSystem::current()) s->setOnComplete(*this, std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::linkTo(const SceneObject& object) {
  if (auto* s = TweenSystem::current()) s->linkTo(*this, object);
  return *this;
}

TweenHandle& TweenHandle::linkTo(const Component& component) {
  // Kept apart from the object link, so a tween may have both and ends when either owner goes.
  if (auto* s = TweenSystem::current()) s->linkTo(*this, component);
  return *this;
}

void TweenHandle::pause() {
  if (auto* s = TweenSystem::current()) s->setPaused(*this, true);
}

void TweenHandle::play() {
  if (auto* s = TweenSystem::current()) s->setPaused(*this, false);
}

void TweenHandle::rewind() {
  if (auto* s = TweenSystem::current()) s->rewind(*this);
}

void TweenHandle::kill(bool complete) {
  // Without complete, the target stays where it is and the callback is dropped.
  if (auto* s = TweenSystem::current()) s->kill(*this, complete);
}

bool TweenHandle::isAlive() const {
  auto* s = TweenSystem::current();
  return s && s->isAlive(*this);
}

bool TweenHandle::isPlaying() const {
  auto* s = TweenSystem::current();
  return s && s->isPlaying(*this);
}

}  // namespace engine::tween
