#pragma once
// Keeps its object a little ahead of whichever camera is about to render, on a coarse grid in
// x and z and at a fixed height, so that what it carries (the sea's mesh) moves only in whole
// grid steps and its vertices never swim. Every rendering camera places it anew for itself;
// preview cameras are ignored. A renderer that comes after the object (a window opened after
// the first scene was built) is listened to from its first frame on.
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace WaterSystem {

class MainCameraAlign : public engine::Component {
 public:
  float quantizeValue = 6.25f;  // [Units: m] [Limit: > 0] grid step in x and z
  float forwards = 10.0f;       // [Units: m] how far ahead of the camera the object goes
  float yOffset = -0.25f;       // [Units: m] the object's fixed world height

  // quantizeValue times (value / quantizeValue) truncated toward zero: the cell around zero
  // is two steps wide (x = 7 gives 6.25, x = -7 gives -6.25, |x| < 6.25 gives 0).
  float QuantizeValue(float value) const;

  // Before `camera` renders: moves the object to the grid point under the spot `forwards`
  // ahead of it.
  void UpdatePosition(engine::Camera& camera);

 protected:
  void onEnable() override;
  void onPresent() override;
  void onDisable() override;

 private:
  void listen();

  int _listener = 0;  // the renderer's id for our before-camera listener; 0: none
};

}  // namespace WaterSystem
