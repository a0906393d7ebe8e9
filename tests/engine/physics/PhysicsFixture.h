#pragma once
// Small scene helpers for the physics tests: one fixed step per frame, probes that log
// trigger hooks as "<step> <object> <hook> <other object>#<collider index>".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using Log = std::vector<std::string>;
constexpr float kStep = 0.02f;

inline std::string label(engine::Collider& c) {
  engine::SceneObject& o = c.object();
  for (size_t i = 0; i < o.componentCount(); ++i)
    if (o.component(i) == &c) return o.name() + "#" + std::to_string(i);
  return o.name() + "#?";
}

class TriggerProbe : public engine::Component {
 public:
  using Reaction = std::function<void(const std::string& hook, engine::Collider& other)>;
  explicit TriggerProbe(Log& log, Reaction reaction = {})
      : log_(&log), reaction_(std::move(reaction)) {}

 protected:
  void onTriggerEnter(engine::Collider& other) override { put("enter", other); }
  void onTriggerStay(engine::Collider& other) override { put("stay", other); }
  void onTriggerExit(engine::Collider& other) override { put("exit", other); }

 private:
  void put(const std::string& hook, engine::Collider& other) {
    const auto steps = engine::PhysicsWorld::of(runtime()).stepCount();
    log_->push_back(std::to_string(steps) + " " + object().name() + " " + hook + " " +
                    label(other));
    if (reaction_) reaction_(hook, other);
  }
  Log* log_;
  Reaction reaction_;
};

// A runtime whose frames each run exactly one fixed step (the first frame runs none).
struct World {
  World() {
    runtime.time().fixedDeltaTime = kStep;
    physics = &runtime.addSystem<engine::PhysicsWorld>();
    runtime.runFrame(kStep);  // frame 0: the clock starts, no step yet
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) runtime.runFrame(kStep);
  }

  engine::SceneObject& box(const std::string& name, glm::vec3 position, glm::vec3 size,
                           bool trigger = false) {
    engine::SceneObject& o = runtime.createObject(name);
    o.transform().setPosition(position);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
  }
  engine::SceneObject& kinematicBox(const std::string& name, glm::vec3 position,
                                    glm::vec3 size = glm::vec3(1.0f)) {
    engine::SceneObject& o = box(name, position, size);
    o.addComponent<engine::Rigidbody>().setKinematic(true);
    return o;
  }

  Log log;  // outlives the runtime: shutdown may still log exits
  engine::Runtime runtime;
  engine::PhysicsWorld* physics = nullptr;
};

}  // namespace physics_test
