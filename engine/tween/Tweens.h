#pragma once
// Starting tweens. Each call returns a handle for the fluent set-up, e.g.
//   tween::moveLocalY(model, 8.0f, 0.75f).setEase(Ease::OutQuad)
//       .setLoops(1, LoopType::PingPong).onComplete([this] { land(); });
// A tween reads its start value when it starts (after its delay), is linear unless an ease
// is set, and dies silently with its target's object. Durations are in seconds (>= 0; 0
// jumps to the end value when the tween starts); angles in degrees.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenHandle.h"

namespace engine {
class Transform;
}

namespace engine::tween {

// Position, world axes.
TweenHandle moveTo(Transform& target, const glm::vec3& to, float duration);
TweenHandle moveX(Transform& target, float to, float duration);
TweenHandle moveY(Transform& target, float to, float duration);
TweenHandle moveZ(Transform& target, float to, float duration);
// Position relative to the parent.
TweenHandle moveLocal(Transform& target, const glm::vec3& to, float duration);
TweenHandle moveLocalX(Transform& target, float to, float duration);
TweenHandle moveLocalY(Transform& target, float to, float duration);
TweenHandle moveLocalZ(Transform& target, float to, float duration);

// Rotation to an absolute value, along the shortest arc.
TweenHandle rotateTo(Transform& target, const glm::quat& to, float duration);
TweenHandle rotateLocalTo(Transform& target, const glm::quat& to, float duration);
// One Euler angle (x pitch, y yaw, z roll) to an absolute value, the short way round; the
// other two angles are kept.
TweenHandle rotateYTo(Transform& target, float degrees, float duration);
TweenHandle rotateZTo(Transform& target, float degrees, float duration);
TweenHandle rotateLocalYTo(Transform& target, float degrees, float duration);
// A turn by `degrees` about `axis` in the target's own frame. Each frame adds only its own
// change, so several of these (and other motion) on one object add up.
TweenHandle rotateLocalAxisBy(Transform& target, const glm::vec3& axis, float degrees,
                              float duration);

// Local scale.
TweenHandle scaleTo(Transform& target, const glm::vec3& to, float duration);
TweenHandle scaleTo(Transform& target, float uniform, float duration);

// Any value through a getter/setter pair (a UI rectangle's anchored position, a colour...).
// Tie such a tween to an owner with linkTo() when the pair captures an object.
TweenHandle floatTo(std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
TweenHandle vec2To(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                   const glm::vec2& to, float duration);
TweenHandle colorTo(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                    const glm::vec4& to, float duration);

// Runs `call` once after `seconds` of frame time; no target.
TweenHandle delayedCall(float seconds, std::function<void()> call);

}  // namespace engine::tween
