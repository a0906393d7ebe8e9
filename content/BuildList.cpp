#include "content/BuildList.h"

#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace content {
namespace {

void addManagers(engine::Runtime& runtime) {
  runtime.createObject("EventManager").addComponent<Managers::EventManager>();
  runtime.createObject("GameManager").addComponent<Managers::GameManager>();
}

}  // namespace

void registerBuildList(engine::SceneManager& scenes) {
  scenes.add({"Startup", [](engine::Runtime& r) { addManagers(r); }});
  scenes.add({"Playground", [](engine::Runtime&) {}});
  scenes.add({"Level1", [](engine::Runtime& r) { addManagers(r); }});
}

}  // namespace content
