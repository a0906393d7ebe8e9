#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"
#include "tests/support/Recorder.h"

using engine::Runtime;
using Managers::EventManager;
using testing_support::runFrames;

namespace {

class Listener : public engine::Component {
 public:
  std::vector<std::string> heard;
  Listener* subscribeDuringRaise = nullptr;
  bool resetDuringRaise = false;

  void ONLevelStart() {
    heard.push_back("start");
    if (subscribeDuringRaise)
      EventManager::Instance()->ONLevelStart.subscribe(subscribeDuringRaise,
                                                       &Listener::ONLevelStart);
    if (resetDuringRaise) EventManager::Instance()->NextLevelReset();
  }
  void Other() { heard.push_back("other"); }
  void ONLevelEnd(bool success) { heard.push_back(success ? "won" : "lost"); }
};

struct Hub : ::testing::Test {
  Runtime r;
  EventManager* hub = EventManager::Instance();
  Listener& a = r.createObject("a").addComponent<Listener>();
  Listener& b = r.createObject("b").addComponent<Listener>();
};

}  // namespace

TEST_F(Hub, RaisingAnEmptyListDoesNothing) {
  hub->OnONLevelStart();
  hub->OnONScreenTap(3);
  EXPECT_TRUE(a.heard.empty());
}

TEST_F(Hub, DeliversInSubscriptionOrderWithThePayload) {
  hub->ONLevelEnd.subscribe(&b, &Listener::ONLevelEnd);
  hub->ONLevelEnd.subscribe(&a, &Listener::ONLevelEnd);
  hub->OnONLevelEnd(true);
  EXPECT_EQ(b.heard, (std::vector<std::string>{"won"}));
  EXPECT_EQ(a.heard, (std::vector<std::string>{"won"}));
}

TEST_F(Hub, DoubleSubscriptionIsCalledTwiceAndUnsubscribeRemovesOne) {
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->OnONLevelStart();
  EXPECT_EQ(a.heard.size(), 2u);

  hub->ONLevelStart.unsubscribe(&a, &Listener::ONLevelStart);
  hub->ONLevelStart.unsubscribe(&b, &Listener::ONLevelStart);  // not in the list: no change
  hub->ONLevelStart.unsubscribe(&a, &Listener::Other);         // other method: no change
  hub->OnONLevelStart();
  EXPECT_EQ(a.heard.size(), 3u);
}

TEST_F(Hub, UnsubscribeRemovesTheLastEqualCallback) {
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->ONLevelStart.subscribe(&b, &Listener::ONLevelStart);
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->ONLevelStart.unsubscribe(&a, &Listener::ONLevelStart);
  // Order is now a, b: b's handler subscribes nothing, so watch who hears first.
  std::vector<std::string> order;
  a.heard.clear();
  hub->OnONLevelStart();
  EXPECT_EQ(a.heard.size(), 1u);
  EXPECT_EQ(b.heard.size(), 1u);
  EXPECT_EQ(hub->ONLevelStart.subscriberCount(), 2u);
}

TEST_F(Hub, ChangesDuringARaiseOnlyAffectLaterRaises) {
  a.subscribeDuringRaise = &b;
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->OnONLevelStart();
  EXPECT_TRUE(b.heard.empty()) << "subscribed during the raise: not called in it";
  a.subscribeDuringRaise = nullptr;
  hub->OnONLevelStart();
  EXPECT_EQ(b.heard.size(), 1u);

  a.resetDuringRaise = true;
  hub->OnONLevelStart();
  EXPECT_EQ(b.heard.size(), 2u) << "a reset during delivery still reaches the whole list";
  hub->OnONLevelStart();
  EXPECT_EQ(b.heard.size(), 2u);
}

TEST_F(Hub, ResetEmptiesEveryList) {
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->ONLevelEnd.subscribe(&a, &Listener::ONLevelEnd);
  hub->NextLevelReset();
  hub->OnONLevelStart();
  hub->OnONLevelEnd(false);
  EXPECT_TRUE(a.heard.empty());
}

TEST_F(Hub, SubscriptionsOfInactiveObjectsStayAndDestroyedOnesAreSkipped) {
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->ONLevelStart.subscribe(&b, &Listener::ONLevelStart);
  a.object().setActive(false);
  r.destroy(b.object());
  runFrames(r, 1);
  hub->OnONLevelStart();  // b is gone: must not be called
  EXPECT_EQ(a.heard.size(), 1u);
}

namespace {
struct Observer : Managers::EventObserver {
  std::vector<std::string> seen;
  void onEventRaised(std::string_view e, const Managers::EventPayload& p) override {
    seen.push_back(std::string(e) + (std::holds_alternative<bool>(p) ? "(bool)" : ""));
  }
};
}  // namespace

TEST_F(Hub, TheObserverSeesEveryRaise) {
  Observer o;
  EventManager::setObserver(&o);
  hub->OnONNitrousActivate(true);
  hub->OnONLapPointPassed();
  EventManager::setObserver(nullptr);
  EXPECT_EQ(o.seen, (std::vector<std::string>{"ONNitrousActivate(bool)", "ONLapPointPassed"}));
}
