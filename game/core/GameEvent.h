#pragma once
// One game event's subscriber list. The list is immutable: subscribing and unsubscribing
// replace it, and a raise reads it once, so changes made during a delivery only affect
// later raises.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace Managers {

class EventManager;

template <class... Args>
class GameEvent {
 public:
  // A callback is a component's method; two are equal when they name the same method of
  // the same instance.
  template <class T>
  void subscribe(T* target, void (T::*method)(Args...)) {
    auto next = std::make_shared<std::vector<Callback>>(list_ ? *list_ : std::vector<Callback>{});
    next->push_back(bind(target, method));
    list_ = std::move(next);
  }

  // Removes the last occurrence of an equal callback; no match leaves the list as it is.
  template <class T>
  void unsubscribe(T* target, void (T::*method)(Args...)) {
    if (!list_) return;
    const Callback key = bind(target, method);
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].sameAs(key)) {
        auto next = std::make_shared<std::vector<Callback>>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
      }
    }
  }

  size_t subscriberCount() const { return list_ ? list_->size() : 0; }

 private:
  friend class EventManager;

  struct Callback {
    engine::Handle<engine::Component> target;  // a destroyed subscriber is skipped
    const void* instance = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::function<void(Args...)> call;
    bool sameAs(const Callback& o) const { return instance == o.instance && method == o.method; }
  };

  template <class T>
  static Callback bind(T* target, void (T::*method)(Args...)) {
    static_assert(sizeof(method) <= 2 * sizeof(void*));
    Callback cb;
    cb.target = static_cast<engine::Component*>(target);
    cb.instance = target;
    std::memcpy(cb.method.data(), &method, sizeof(method));
    cb.call = [target, method](Args... args) { (target->*method)(args...); };
    return cb;
  }

  void raise(Args... args) const {
    const std::shared_ptr<const std::vector<Callback>> list = list_;  // read once
    if (!list) return;
    for (const Callback& cb : *list)
      if (cb.target) cb.call(args...);
  }

  void clear() { list_.reset(); }

  std::shared_ptr<const std::vector<Callback>> list_;
};

}  // namespace Managers
