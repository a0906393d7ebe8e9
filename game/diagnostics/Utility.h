#pragma once
// Shared helpers for any component: the engine's graphics quality levels mapped onto the
// three the project knows ("Low", "Medium", "High") with an event when the level changes,
// safe destruction of objects and their children, stretching a UI element over its parent,
// and removing white space from text. Main thread only.
//
// The quality state (the event and the last level seen) belongs to a runtime: Utility::of
// gives the runtime's, a service that checks its level once a frame, after every update and
// before the frame is drawn, so a handler of QualityLevelChange hears of a new level in the
// frame it was set. Every test's runtime starts with no subscribers and no level seen.
// Nothing of the race subscribes: the level changes the picture, never the game. The other
// helpers hold no state and are class-wide.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameOrder.h"

namespace engine {
class SceneObject;
class Transform;
namespace render {
class QualitySettings;
}
}  // namespace engine

namespace Utilities {

// An event with two integers: the engine's quality level and the project's ("true") level.
class QualityLevelEvent {
 public:
  using Handler = std::function<void(int level, int trueLevel)>;
  using SubscriptionId = uint32_t;

  QualityLevelEvent() = default;
  QualityLevelEvent(const QualityLevelEvent&) = delete;  // subscriptions point at this one
  QualityLevelEvent& operator=(const QualityLevelEvent&) = delete;

  // Handlers are called in subscription order. The list is replaced, never edited, so a
  // raise calls exactly the handlers subscribed when it began.
  SubscriptionId subscribe(Handler handler);
  // A subscription that ends when it goes, also if it outlives the event (a render feature
  // kept by a pipeline past its runtime's services).
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { reset(); }
    void reset();
    // Whether it still stands: subscribed and the event still there.
    explicit operator bool() const { return id_ != 0 && !event_.expired(); }

   private:
    friend class QualityLevelEvent;
    std::weak_ptr<QualityLevelEvent*> event_;
    SubscriptionId id_ = 0;
  };
  [[nodiscard]] Subscription subscribeWhile(Handler handler);
  // A component's method; skipped once the component is destroyed.
  template <class T>
  SubscriptionId subscribe(T* target, void (T::*method)(int, int)) {
    engine::Handle<engine::Component> alive(static_cast<engine::Component*>(target));
    return subscribe([alive, target, method](int level, int trueLevel) {
      if (alive) (target->*method)(level, trueLevel);
    });
  }
  bool unsubscribe(SubscriptionId id);  // false for an unknown or already removed id
  bool hasSubscribers() const { return list_ && !list_->empty(); }
  size_t subscriberCount() const { return list_ ? list_->size() : 0; }

  void raise(int level, int trueLevel) const;
  void clear();

 private:
  struct Entry {
    SubscriptionId id;
    std::shared_ptr<Handler> call;
  };
  std::shared_ptr<const std::vector<Entry>> list_;
  SubscriptionId nextId_ = 1;
  // What a Subscription holds on to: expired once the event is gone.
  std::shared_ptr<QualityLevelEvent*> self_ = std::make_shared<QualityLevelEvent*>(this);
};

class Utility : public engine::RuntimeSystem {
 public:
  // The runtime's, added on first use (with the runtime's quality settings).
  static Utility& of(engine::Runtime& runtime);
  explicit Utility(const engine::render::QualitySettings& quality) : quality_(quality) {}

  // Raised by CheckQualityLevel when the engine's level differs from the last check.
  QualityLevelEvent QualityLevelChange;
  // The engine quality level seen by the last check; -1 before the first.
  int32_t lastQualityLevel = -1;
  // The project's level names; a name's index is its true level.
  static const std::vector<std::string> QualityLevels;

  // Raises QualityLevelChange(level, trueLevel) once per change of the engine's level. The
  // first check after start-up always raises it.
  void CheckQualityLevel();
  // The index in QualityLevels of the name of engine level `level` (exact, case-sensitive);
  // -1 for a name not in the list or a level the engine does not have.
  int GetTrueQualityLevel(int level) const;
  int GetTrueQualityLevel() const;  // of the engine's current level

  // Checks once a frame, in the cameras' phase: the last before the render, after every
  // update.
  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

  // `input` without any white space as the regular-expression class \s knows it, in UTF-8:
  // tab, line feed, vertical tab, form feed, carriage return, space, next line (U+0085) and
  // the Unicode separators (no-break space, ogham space, the spaces U+2000 to U+200A, line
  // and paragraph separators, narrow no-break, medium mathematical and ideographic spaces).
  // Other bytes, valid UTF-8 or not, are kept as they are.
  static std::string RemoveWhitespace(std::string_view input);

  // Destroys the object (or component) at the end of the frame; nothing for nullptr or one
  // already on its way out.
  static void SafeDestroy(engine::SceneObject* obj);
  static void SafeDestroy(engine::Component* obj);
  // SafeDestroy on every child, in child order.
  static void SafeDestroyChildren(engine::SceneObject* obj);
  static void SafeDestroyChildren(engine::Transform* obj);

  // Makes `child` the last child of `parent` without keeping its world placement, then
  // stretches its UI rect (added if it has none) over the whole parent: anchors (0, 0) to
  // (1, 1), both offsets (0, 0). Nothing for a null child.
  static void ParentAndFillRect(engine::SceneObject* child, engine::SceneObject* parent);

 // The runtime's quality settings this utility reads.
  const engine::render::QualitySettings& quality() const { return quality_; }

 private:
  const engine::render::QualitySettings& quality_;
};

}  // namespace Utilities
