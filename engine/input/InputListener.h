#pragma once
// Something that turns the latched device state into its own values (the on-screen joystick)
// before any component's update reads them.

namespace engine::input {

class Input;

class InputListener {
 public:
  virtual void onInputLatched(const Input& input, float deltaSeconds) = 0;

 protected:
  ~InputListener() = default;
};

}  // namespace engine::input
