/*
 * Covers the life of a singleton component: created on first request, kept across scene loads,
 * replaced after destruction and emptied on quit. Asking for the instance may create or adopt one,
 * while asking whether it is initialised does not, so the tests use the latter to see an empty
 * slot. Loads and destruction are followed by a frame before the result is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "tests/support/Recorder.h"

using engine::Runtime;
using Managers::EventManager;
using Managers::GameManager;
using testing_support::runFrames;

namespace {
class Listener : public engine::Component {
 public:
  int starts = 0;
  void ONLevelStart() { ++starts; }
};

// Build list: every scene brings its own hub, as the levels do.
void addScenes(Runtime& r, int count) {
  for (int i = 0; i < count; ++i)
    r.scenes().add({"s" + std::to_string(i), [](Runtime& rt) {
                      rt.createObject("EventManager").addComponent<EventManager>();
                      rt.createObject("GameManager").addComponent<GameManager>();
                    }});
}
}  // namespace

TEST(Singleton, TheFirstInstanceSurvivesAndDuplicatesDestroyThemselves) {
  Runtime r;
  addScenes(r, 3);
  r.start(0);
  EventManager* first = EventManager::Instance();
  ASSERT_TRUE(EventManager::IsInitialized());
  auto& l = r.createObject("l").addComponent<Listener>();
  first->ONLevelStart.subscribe(&l, &Listener::ONLevelStart);

  GameManager::Instance()->ReloadLevel();  // empties the hub, then loads
  runFrames(r, 1);
  EXPECT_EQ(EventManager::Instance(), first);
  // The count that matters is taken after one more frame, which gives the duplicate time to be
  // removed.
  std::vector<EventManager*> all;
  r.findComponents(all);
  runFrames(r, 1);
  all.clear();
  r.findComponents(all);
  EXPECT_EQ(all.size(), 1u) << "the duplicate from the new scene destroyed itself";
  EXPECT_EQ(first->ONLevelStart.subscriberCount(), 0u);
}

TEST(Singleton, InstanceCreatesOnDemandAndTheObjectSurvivesLoads) {
  Runtime r;
  r.scenes().add({"empty", nullptr});
  r.scenes().add({"empty2", nullptr});
  r.start(0);
  // This has to come before the first Instance() call, which would itself fill the slot.
  EXPECT_FALSE(EventManager::IsInitialized());
  EventManager* hub = EventManager::Instance();
  EXPECT_EQ(hub->object().name(), "EventManager");
  r.scenes().loadScene(1);
  runFrames(r, 1);
  EXPECT_EQ(EventManager::Instance(), hub);
  EXPECT_EQ(r.findObject("EventManager"), &hub->object());
}

TEST(Singleton, DestroyingTheInstanceEmptiesTheSlot) {
  Runtime r;
  EventManager* hub = EventManager::Instance();
  auto& l = r.createObject("l").addComponent<Listener>();
  hub->ONLevelStart.subscribe(&l, &Listener::ONLevelStart);
  r.destroy(hub->object());
  runFrames(r, 1);
  EXPECT_FALSE(EventManager::IsInitialized());
  // Asking again builds a new hub, and the subscription made on the destroyed one does not carry
  // over.
  EventManager* fresh = EventManager::Instance();
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->ONLevelStart.subscriberCount(), 0u);
}

TEST(Singleton, AnInstanceAdoptedBeforeItsCreationStepKeepsItself) {
  // A component that subscribes in its creation step runs before the hub's own creation
  // step in the same scene load: the lookup adopts the hub early, and the hub keeps itself.
  class EarlySubscriber : public engine::Component {
   public:
    int starts = 0;
    void ONLevelStart() { ++starts; }

   protected:
    void onCreate() override {
      EventManager::Instance()->ONLevelStart.subscribe(this, &EarlySubscriber::ONLevelStart);
    }
  };
  Runtime r;
  EarlySubscriber* early = nullptr;
  r.scenes().add({"level", [&](Runtime& rt) {
                    // The craft is added before the hub so that its creation step runs first. In
                    // the opposite order the hub would already be registered and the early lookup
                    // would not be exercised.
                    early = &rt.createObject("craft").addComponent<EarlySubscriber>();
                    rt.createObject("EventManager").addComponent<EventManager>();
                  }});
  r.start(0);
  runFrames(r, 2);
  ASSERT_TRUE(EventManager::IsInitialized());
  EventManager::Instance()->OnONLevelStart();
  // The call arrives only if the hub that took the early subscription is the one that survived.
  // Had it treated itself as a duplicate, the subscription would have gone with it.
  EXPECT_EQ(early->starts, 1);
  std::vector<EventManager*> all;
  r.findComponents(all);
  EXPECT_EQ(all.size(), 1u);
}

TEST(Singleton, QuitEmptiesTheHub) {
  Runtime r;
  EventManager* hub = EventManager::Instance();
  auto& l = r.createObject("l").addComponent<Listener>();
  hub->ONLevelStart.subscribe(&l, &Listener::ONLevelStart);
  bool emptied = false;
  // The count is read inside the hook, while the hub still exists, and kept in a local flag
  // because the pointer should not be used after shutdown.
  r.addQuitHook([&] { emptied = hub->ONLevelStart.subscriberCount() == 0; });
  r.shutdown();
  EXPECT_TRUE(emptied);
}
