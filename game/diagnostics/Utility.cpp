/*
 * Turns the engine's quality level into the project's fixed index and tells subscribers of
 * changes, beside stateless helpers for text, destruction and UI parenting. Control starts in
 * onPhase, which has CheckQualityLevel compare the current level with the last one seen and raise
 * the event with both numbers. The event's handlers live in a shared vector that subscribing and
 * unsubscribing swap for an altered copy. A Subscription reaches its event through a weak pointer,
 * so either of the two may go first.
 */
#include "game/diagnostics/Utility.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiRect.h"

namespace Utilities {

QualityLevelEvent::SubscriptionId QualityLevelEvent::subscribe(Handler handler) {
  // The copy duplicates ids and pointers only: each Handler sits behind its own shared_ptr, so
  // state captured in a handler is shared between old and new lists. Ids start at 1, which leaves
  // 0 to mean "no subscription".
  auto next = std::make_shared<std::vector<Entry>>(list_ ? *list_ : std::vector<Entry>{});
  const SubscriptionId id = nextId_++;
  next->push_back({id, std::make_shared<Handler>(std::move(handler))});
  list_ = std::move(next);
  return id;
}

bool QualityLevelEvent::unsubscribe(SubscriptionId id) {
  if (!list_) return false;
  const auto it = std::find_if(list_->begin(), list_->end(),
                               [id](const Entry& e) { return e.id == id; });
  if (it == list_->end()) return false;
  auto next = std::make_shared<std::vector<Entry>>(*list_);
  next->erase(next->begin() + (it - list_->begin()));
  list_ = std::move(next);
  return true;
}

void QualityLevelEvent::raise(int level, int trueLevel) const {
  const std::shared_ptr<const std::vector<Entry>> list = list_;  // read once
  if (!list) return;
  // The local pointer keeps this vector and its handlers alive, so a handler may unsubscribe
  // itself or clear the event in mid-loop.
  for (const Entry& e : *list) (*e.call)(level, trueLevel);
}

void QualityLevelEvent::clear() { list_.reset(); }

QualityLevelEvent::Subscription QualityLevelEvent::subscribeWhile(Handler handler) {
  Subscription s;
  s.id_ = subscribe(std::move(handler));
  s.event_ = self_;
  return s;
}

QualityLevelEvent::Subscription& QualityLevelEvent::Subscription::operator=(
    Subscription&& other) noexcept {
  if (this != &other) {
    reset();
    event_ = std::move(other.event_);
    id_ = other.id_;
    // With id 0 the moved-from object's destructor has nothing to unsubscribe.
    other.id_ = 0;
  }
  return *this;
}

void QualityLevelEvent::Subscription::reset() {
  // The lock fails once the event is gone, and a second reset finds id 0, so both cases do
  // nothing.
  if (auto event = event_.lock(); event && id_) (*event)->unsubscribe(id_);
  event_.reset();
  id_ = 0;
}

const std::vector<std::string> Utility::QualityLevels{"Low", "Medium", "High"};

Utility& Utility::of(engine::Runtime& runtime) {
  if (auto* utility = runtime.system<Utility>()) return *utility;
  return runtime.addSystem<Utility>(engine::render::QualitySettings::of(runtime));
}

void Utility::onPhase(engine::FramePhase phase, engine::Runtime&) {
  if (phase == engine::FramePhase::Cameras) CheckQualityLevel();
}

void Utility::CheckQualityLevel() {
  const int level = quality_.level();
  if (level == lastQualityLevel) return;
  const int trueLevel = GetTrueQualityLevel(level);
  if (QualityLevelChange.hasSubscribers()) QualityLevelChange.raise(level, trueLevel);
  // Written after the raise, so a handler still reads the previous level here. It is written
  // without subscribers too: one that joins later hears nothing until the level changes again.
  lastQualityLevel = level;
}

// Matches by name, not by number: with engine levels "Very Low", "Low", "Medium", level 2 gives
// true level 1. The range check must come before names[level].
int Utility::GetTrueQualityLevel(int level) const {
  const auto& names = quality_.levelNames();
  if (level < 0 || level >= static_cast<int>(names.size())) return -1;
  const auto it = std::find(QualityLevels.begin(), QualityLevels.end(), names[level]);
  return it == QualityLevels.end() ? -1 : static_cast<int>(it - QualityLevels.begin());
}

int Utility::GetTrueQualityLevel() const {
  return GetTrueQualityLevel(quality_.level());
}

namespace {

// The length of the white-space character that starts `text`, or 0.
size_t whitespaceAt(std::string_view text) {
  // Plain char may be signed, and then 0xc2 would read as a negative number and match nothing.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(0);
  if (c == ' ' || (c >= 0x09 && c <= 0x0d)) return 1;
  if (text.size() >= 2 && c == 0xc2 && (byte(1) == 0x85 || byte(1) == 0xa0)) return 2;
  if (text.size() < 3) return 0;
  const unsigned char b1 = byte(1), b2 = byte(2);
  if (c == 0xe1) return b1 == 0x9a && b2 == 0x80 ? 3 : 0;  // U+1680
  if (c == 0xe3) return b1 == 0x80 && b2 == 0x80 ? 3 : 0;  // U+3000
  if (c != 0xe2) return 0;
  if (b1 == 0x80)  // U+2000-U+200A, U+2028, U+2029, U+202F
    return (b2 >= 0x80 && b2 <= 0x8a) || b2 == 0xa8 || b2 == 0xa9 || b2 == 0xaf ? 3 : 0;
  return b1 == 0x81 && b2 == 0x9f ? 3 : 0;  // U+205F
}

}  // namespace

std::string Utility::RemoveWhitespace(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size();) {
    // The loop condition keeps the substring non-empty, as whitespaceAt needs for byte 0. UTF-8
    // continuation bytes (0x80 to 0xbf) match none of its first bytes, so copying byte by byte
    // cannot cut a kept character.
    if (const size_t n = whitespaceAt(input.substr(i))) {
      i += n;
    } else {
      out += input[i++];
    }
  }
  return out;
}

void Utility::SafeDestroy(engine::SceneObject* obj) {
  if (obj && !obj->destroyPending()) obj->runtime().destroy(*obj);
}

void Utility::SafeDestroy(engine::Component* obj) {
  if (obj && !obj->destroyPending()) obj->runtime().destroy(*obj);
}

void Utility::SafeDestroyChildren(engine::SceneObject* obj) {
  if (!obj) return;
  // Destruction waits for the end of the frame, so the child list stays as it is meanwhile.
  for (size_t i = 0; i < obj->childCount(); ++i) SafeDestroy(obj->child(i));
}

void Utility::SafeDestroyChildren(engine::Transform* obj) {
  if (obj) SafeDestroyChildren(&obj->object());
}

void Utility::ParentAndFillRect(engine::SceneObject* child, engine::SceneObject* parent) {
  if (!child) return;
  child->setParent(parent, /*keepWorld=*/false);
  auto* rect = child->getComponent<engine::ui::UiRect>();
  if (!rect) rect = &child->addComponent<engine::ui::UiRect>();
  rect->stretchToParent();
}

}  // namespace Utilities
