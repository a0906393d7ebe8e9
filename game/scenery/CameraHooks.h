#pragma once
// One component's hooks on the renderer's cameras: a call before each camera renders and, if
// wanted, one after the main camera's frame (with its overlays). A window's renderer comes
// after the first scene was built, so a component attaches when it is enabled and again from
// its presentation update (onPresent) until a renderer is there; it detaches when it is disabled.
#include <functional>

namespace engine {
class Camera;
class Runtime;
namespace render {
class Renderer;
}
}  // namespace engine

namespace Skerry {

class CameraHooks {
 public:
  using BeforeCamera = std::function<void(engine::Camera&)>;
  using AfterMain = std::function<void()>;

  CameraHooks() = default;
  CameraHooks(const CameraHooks&) = delete;
  CameraHooks& operator=(const CameraHooks&) = delete;

  // True when this call attached (a renderer is there and the hooks were not on it yet).
  bool attach(engine::Runtime& runtime, BeforeCamera before, AfterMain afterMain = nullptr);
  void detach();
  engine::render::Renderer* renderer() const { return renderer_; }

 private:
  engine::render::Renderer* renderer_ = nullptr;
  int before_ = 0;
  int after_ = 0;
};

}  // namespace Skerry
