/*
 * Checks how the event hub subscribes, delivers, unsubscribes and resets, by reading one shared
 * log. Listeners append their names when called, and an observer, where a test sets one up,
 * appends a trace entry for the raise, so a single comparison covers who was called, how often and
 * in what order. A hand-written table pairs each event's list with its raiser and expected trace
 * payload, and two tests walk it. The remaining tests use the level start and level end events to
 * pin down duplicates, removal and changes made in the middle of a raise. The log is cleared
 * between raises whose results are compared separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"
#include "tests/support/Recorder.h"

using engine::Runtime;
using Managers::EventManager;
using Managers::EventPayload;
using testing_support::Log;
using testing_support::runFrames;

namespace {

// Every listener writes its name into one shared log, so the order of delivery shows.
class Listener : public engine::Component {
 public:
  Listener(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}

  Listener* subscribeDuringRaise = nullptr;
  bool resetDuringRaise = false;

  // Logs before it touches the hub, so the entry is present whatever the subscription or reset
  // then does to the list being delivered.
  void ONLevelStart() {
    log_->push_back(name_);
    if (subscribeDuringRaise)
      EventManager::Instance()->ONLevelStart.subscribe(subscribeDuringRaise,
                                                       &Listener::ONLevelStart);
    if (resetDuringRaise) EventManager::Instance()->NextLevelReset();
  }
  void Other() { log_->push_back(name_ + ".other"); }
  void ONLevelEnd(bool success) { log_->push_back(name_ + (success ? " won" : " lost")); }
  // Fits an event of any payload, so one listener can serve the whole table. The payload is
  // dropped here; the table test compares it through the observer instead.
  template <class... Payload>
  void Hear(Payload...) {
    log_->push_back(name_);
  }

 private:
  Log* log_;
  std::string name_;
};

// Writes each raise into the same log as the listeners, and keeps what it carried.
struct Observer : Managers::EventObserver {
  // Registered for exactly its own lifetime: the destructor sets the runtime's observer back to
  // null, so no pointer to a dead observer stays behind.
  Observer(Runtime& r, Log& log) : log(&log), r(r) { EventManager::setObserver(r, this); }
  ~Observer() override { EventManager::setObserver(r, nullptr); }
  void onEventRaised(std::string_view e, const EventPayload& p) override {
    log->push_back("trace " + std::string(e));
    // Keeps a copy, so the test can compare it after the raise has returned.
    payloads.push_back(p);
  }
  Log* log;
  std::vector<EventPayload> payloads;
  Runtime& r;
};

// Members initialise in declaration order: the runtime and the log come before the listeners,
// which are created in the one and hold the address of the other.
struct Hub : ::testing::Test {
  Runtime r;
  EventManager* hub = EventManager::Instance();
  Log log;
  Listener& a = r.createObject("a").addComponent<Listener>(log, "a");
  Listener& b = r.createObject("b").addComponent<Listener>(log, "b");
  Listener& c = r.createObject("c").addComponent<Listener>(log, "c");
};

// One game event as the rest of the game sees it: its list, its raiser and its trace.
struct EventCase {
  std::string_view trace;
  std::function<void(EventManager&, Listener&)> subscribe;
  std::function<void(EventManager&)> raise;
  // Held apart from the raised value because the two can differ: ONSendHandPoint is raised with a
  // Transform pointer but traced as an object handle.
  EventPayload traced;
};

// type_identity_t keeps the payload arguments out of deduction, so P comes from the list and the
// raiser alone and the two must agree. The payload then converts to the event's own type.
template <class... P>
EventCase eventCase(std::string_view trace, Managers::GameEvent<P...> EventManager::*list,
                    void (EventManager::*raise)(P...), EventPayload traced,
                    std::type_identity_t<P>... payload) {
  // The lambdas capture the member pointers and payload by value, so a case stays usable after
  // this call returns. The hub and listener are passed in at each use.
  return {
      trace,
      [list](EventManager& hub, Listener& l) { (hub.*list).subscribe(&l, &Listener::Hear<P...>); },
      [raise, payload...](EventManager& hub) { (hub.*raise)(payload...); }, traced};
}

// The fifteen events, written out by hand so that a name or payload lost from the hub's
// own list shows here.
std::vector<EventCase> everyEvent(engine::Transform* hand) {
  using E = EventManager;
  // Three different components, so a swapped or lost one would fail the comparison.
  const glm::vec3 p{1.0f, 2.0f, 3.0f};
  return {
      eventCase("ONLevelEnd", &E::ONLevelEnd, &E::OnONLevelEnd, true, true),
      eventCase("ONLevelStart", &E::ONLevelStart, &E::OnONLevelStart, {}),
      eventCase("ONSendHandPoint", &E::ONSendHandPoint, &E::OnONSendHandPoint,
                engine::ObjectHandle(&hand->object()), hand),
      eventCase("ONScreenTap", &E::ONScreenTap, &E::OnONScreenTap, 4, 4),
      eventCase("ONPlayerHitObstacle", &E::ONPlayerHitObstacle, &E::OnONPlayerHitObstacle, p, p),
      eventCase("ONStartCameraSwitch", &E::ONStartCameraSwitch, &E::OnONStartCameraSwitch, {}),
      eventCase("ONLapPointPassed", &E::ONLapPointPassed, &E::OnONLapPointPassed, {}),
      eventCase("ONRaceEnded", &E::ONRaceEnded, &E::OnONRaceEnded, {}),
      eventCase("ONNitrousActivate", &E::ONNitrousActivate, &E::OnONNitrousActivate, false, false),
      eventCase("ONRaceEndStop", &E::ONRaceEndStop, &E::OnONRaceEndStop, {}),
      eventCase("ONStandingsHaveShown", &E::ONStandingsHaveShown, &E::OnONStandingsHaveShown, {}),
      eventCase("ONPlayerOnAir", &E::ONPlayerOnAir, &E::OnONPlayerOnAir, true, true),
      eventCase("ONOpponentKicked", &E::ONOpponentKicked, &E::OnONOpponentKicked, p, p),
      eventCase("ONShowTurnSign", &E::ONShowTurnSign, &E::OnONShowTurnSign, SignDirection::Right,
                SignDirection::Right),
      eventCase("ONPlayerOnGuideLine", &E::ONPlayerOnGuideLine, &E::OnONPlayerOnGuideLine, true,
                true),
  };
}

}  // namespace

TEST_F(Hub, EveryEventReachesItsSubscriberAfterTheTraceSeesItsNameAndPayload) {
  Observer observer(r, log);
  for (const EventCase& e : everyEvent(&c.object().transform())) {
    SCOPED_TRACE(std::string(e.trace));
    log.clear();
    observer.payloads.clear();
    // Earlier rows leave the same listener on their own lists, but each raise must reach only its
    // own event's list, hence a single "a" in the log.
    e.subscribe(*hub, a);
    e.raise(*hub);
    EXPECT_EQ(log, (Log{"trace " + std::string(e.trace), "a"}));
    // An assertion that ends the test, since the next line indexes the first payload.
    ASSERT_EQ(observer.payloads.size(), 1u);
    EXPECT_TRUE(observer.payloads[0] == e.traced);
  }
}

TEST_F(Hub, ResetEmptiesEveryEvent) {
  const std::vector<EventCase> events = everyEvent(&c.object().transform());
  for (const EventCase& e : events) {
    e.subscribe(*hub, a);
    e.subscribe(*hub, b);
  }
  hub->NextLevelReset();
  for (const EventCase& e : events) {
    SCOPED_TRACE(std::string(e.trace));
    e.raise(*hub);
    EXPECT_TRUE(log.empty());
    // Keeps one event that failed to empty from failing the rows after it.
    log.clear();
  }
  // Emptied, not closed: the next level's components subscribe afresh.
  events[0].subscribe(*hub, b);
  events[0].raise(*hub);
  EXPECT_EQ(log, Log{"b"});
}

// Subscribed as b, a, c, so delivery by creation order or by name would not pass.
TEST_F(Hub, DeliversInSubscriptionOrderWithThePayload) {
  hub->ONLevelEnd.subscribe(&b, &Listener::ONLevelEnd);
  hub->ONLevelEnd.subscribe(&a, &Listener::ONLevelEnd);
  hub->ONLevelEnd.subscribe(&c, &Listener::ONLevelEnd);
  hub->OnONLevelEnd(true);
  hub->OnONLevelEnd(false);
  EXPECT_EQ(log, (Log{"b won", "a won", "c won", "b lost", "a lost", "c lost"}));
}

TEST_F(Hub, DoubleSubscriptionIsCalledTwiceAndUnsubscribeRemovesOne) {
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->OnONLevelStart();
  EXPECT_EQ(log, (Log{"a", "a"}));

  log.clear();
  hub->ONLevelStart.unsubscribe(&a, &Listener::ONLevelStart);
  hub->ONLevelStart.unsubscribe(&b, &Listener::ONLevelStart);  // not in the list: no change
  hub->ONLevelStart.unsubscribe(&a, &Listener::Other);         // other method: no change
  hub->OnONLevelStart();
  EXPECT_EQ(log, Log{"a"});
}

// Which duplicate goes shows only in the order left: removing a from a, b, a must leave a, b,
// whereas dropping the first would leave b, a.
TEST_F(Hub, UnsubscribeRemovesTheLastEqualCallback) {
  struct Case {
    const char* name;
    std::vector<Listener*> subscribed;
    Listener* removed;
    Log heard;
  };
  const Case cases[] = {
      {"a b a, remove a", {&a, &b, &a}, &a, {"a", "b"}},
      {"a b c a b, remove b", {&a, &b, &c, &a, &b}, &b, {"a", "b", "c", "a"}},
      {"b a c, remove a", {&b, &a, &c}, &a, {"b", "c"}},
      {"a b, remove c", {&a, &b}, &c, {"a", "b"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The rows share one hub, so each starts by dropping what the last one subscribed.
    hub->NextLevelReset();
    log.clear();
    for (Listener* l : k.subscribed) hub->ONLevelStart.subscribe(l, &Listener::ONLevelStart);
    hub->ONLevelStart.unsubscribe(k.removed, &Listener::ONLevelStart);
    hub->OnONLevelStart();
    EXPECT_EQ(log, k.heard);
  }
}

TEST_F(Hub, ChangesDuringARaiseOnlyAffectLaterRaises) {
  a.subscribeDuringRaise = &b;
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->OnONLevelStart();
  EXPECT_EQ(log, Log{"a"}) << "subscribed during the raise: not called in it";
  // Otherwise the next raise would subscribe b a second time.
  a.subscribeDuringRaise = nullptr;
  log.clear();
  hub->OnONLevelStart();
  EXPECT_EQ(log, (Log{"a", "b"}));

  // a is first in the list, so its reset runs before b's turn; b is still heard in this raise and
  // nobody in the next.
  a.resetDuringRaise = true;
  log.clear();
  hub->OnONLevelStart();
  EXPECT_EQ(log, (Log{"a", "b"})) << "a reset during delivery still reaches the whole list";
  log.clear();
  hub->OnONLevelStart();
  EXPECT_TRUE(log.empty());
}

TEST_F(Hub, SubscriptionsOfInactiveObjectsStayAndDestroyedOnesAreSkipped) {
  hub->ONLevelStart.subscribe(&a, &Listener::ONLevelStart);
  hub->ONLevelStart.subscribe(&b, &Listener::ONLevelStart);
  a.object().setActive(false);
  r.destroy(b.object());
  runFrames(r, 1);
  hub->OnONLevelStart();  // b is gone: must not be called
  EXPECT_EQ(log, Log{"a"});
}
