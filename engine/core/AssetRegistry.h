#pragma once
// Named data assets that outlive scenes (one registry per asset type, owned by the runtime).
#include <map>
#include <memory>
#include <string>

namespace engine {

template <class T>
class AssetRegistry {
 public:
  // The asset with this name, created with default values on first use.
  T& get(const std::string& name) {
    auto& slot = assets_[name];
    if (!slot) slot = std::make_unique<T>();
    return *slot;
  }
  T* find(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.get();
  }
  size_t size() const { return assets_.size(); }
  template <class F>
  void forEach(F&& f) const {
    for (auto& [name, asset] : assets_) f(name, *asset);
  }

 private:
  std::map<std::string, std::unique_ptr<T>> assets_;
};

}  // namespace engine
