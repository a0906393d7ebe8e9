#pragma once
// One address per type: a key for lookups by type that runs every frame (a service, another
// component), compared and hashed as a pointer instead of through the type's name.
#include <type_traits>

namespace engine {

namespace type_key_detail {
template <class T>
inline constexpr char kTag = 0;
}  // namespace type_key_detail

template <class T>
constexpr const void* typeKey() {
  return &type_key_detail::kTag<std::remove_cv_t<T>>;
}

}  // namespace engine
