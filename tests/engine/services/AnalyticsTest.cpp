/*
 * Checks how the platform and analytics services behave when each is fetched from its own runtime.
 * A test asks for tracking authorization, the backend receives an answer function, and calling
 * that function passes the status back through the service to the listener. The local backend
 * covers answers given at once or held, while the scripted one hands its answers to the test,
 * which calls them late, twice or after the service has gone. The fixture diverts log lines into a
 * vector, because the local backend's start shows up only there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalAnalyticsBackend.h"
#include "engine/services/Platform.h"

using namespace engine::services;

namespace {

// Records one word per callback, so comparing the whole vector checks which method ran and also
// that it ran just once.
struct Listener : TrackingAuthorizationListener {
  std::vector<std::string> heard;
  void onTrackingNotDetermined() override { heard.push_back("not determined"); }
  void onTrackingRestricted() override { heard.push_back("restricted"); }
  void onTrackingDenied() override { heard.push_back("denied"); }
  void onTrackingAuthorized() override { heard.push_back("authorized"); }
};

// A backend that keeps the answers it was given and can misbehave with them.
struct ScriptedBackend : AnalyticsBackend {
  // Points to a vector owned by the test, so starts can still be read after the backend has been
  // destroyed with its runtime.
  std::vector<std::string>* starts;
  std::vector<Answer> answers;
  explicit ScriptedBackend(std::vector<std::string>* s) : starts(s) {}
  void start(std::string_view platform) override { starts->emplace_back(platform); }
  // Keeps the answer without calling it. The index in answers is the order of the requests, which
  // the tests rely on.
  void requestTrackingAuthorization(Answer answer) override { answers.push_back(answer); }
};

struct Services : ::testing::Test {
  engine::Runtime r;
  std::vector<std::string> logLines;
  engine::log::Sink previous;
  void SetUp() override {
    // The sink captures this fixture, so TearDown must put the previous sink back before the
    // fixture dies, or later log lines would write into a destroyed vector.
    previous = engine::log::setSink(
        [this](engine::log::Level, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override { engine::log::setSink(previous); }
};

}  // namespace

TEST(Platform, ReportsTheBuildsPlatformUntilToldOtherwise) {
  engine::Runtime r;
  EXPECT_EQ(Platform::of(r).running(), RuntimePlatform::Linux);
  Platform::of(r).setRunning(RuntimePlatform::IPhone);
  EXPECT_EQ(Platform::of(r).running(), RuntimePlatform::IPhone) << "one service per runtime";
  engine::Runtime other;
  EXPECT_EQ(Platform::of(other).running(), RuntimePlatform::Linux) << "not shared";
  struct Case {
    RuntimePlatform platform;
    const char* name;
  } names[] = {{RuntimePlatform::Linux, "Linux"},
               {RuntimePlatform::Windows, "Windows"},
               {RuntimePlatform::MacOS, "macOS"},
               {RuntimePlatform::Android, "Android"},
               {RuntimePlatform::IPhone, "iOS"}};
  for (const Case& c : names) EXPECT_EQ(platformName(c.platform), c.name);
}

TEST_F(Services, TheLocalStartIsOneLogLineOnce) {
  Platform::of(r).setRunning(RuntimePlatform::Android);
  Analytics& analytics = Analytics::of(r);
  EXPECT_FALSE(analytics.initialized());
  analytics.initialize();
  analytics.initialize();
  EXPECT_TRUE(analytics.initialized());
  // Calls are counted even when they have no effect: two calls give a count of 2 but a single log
  // line.
  EXPECT_EQ(analytics.initializeCalls(), 2);
  ASSERT_EQ(logLines.size(), 1u) << "a second start records nothing";
  EXPECT_NE(logLines[0].find("Android"), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find("nothing is sent"), std::string::npos) << logLines[0];
}

TEST_F(Services, EachAnswerReachesItsOwnListenerMethodOnce) {
  struct Case {
    TrackingStatus status;
    const char* heard;
  } cases[] = {{TrackingStatus::NotDetermined, "not determined"},
               {TrackingStatus::Restricted, "restricted"},
               {TrackingStatus::Denied, "denied"},
               {TrackingStatus::Authorized, "authorized"}};
  for (const Case& c : cases) {
    for (bool atOnce : {true, false}) {
      // A fresh runtime for each combination keeps a pending prompt or a started service from
      // leaking into the next one.
      engine::Runtime local;
      Analytics& analytics = Analytics::of(local);
      LocalAnalyticsBackend* backend = analytics.localBackend();
      ASSERT_NE(backend, nullptr) << "local by default";
      // Both settings must be in place before the request, since with answerAtOnce the listener
      // hears autoAnswer during the call itself.
      backend->answerAtOnce = atOnce;
      backend->autoAnswer = c.status;
      Listener listener;
      analytics.requestTrackingAuthorization(listener);
      if (!atOnce) {
        EXPECT_TRUE(listener.heard.empty()) << "held until the user answers";
        EXPECT_EQ(backend->pendingCount(), 1u);
        EXPECT_TRUE(backend->answerPending(c.status));
        EXPECT_FALSE(backend->answerPending(c.status)) << "nothing left to answer";
      }
      EXPECT_EQ(listener.heard, (std::vector<std::string>{c.heard})) << c.heard << atOnce;
      EXPECT_FALSE(analytics.initialized()) << "the listener decides what an answer does";
    }
  }
}

TEST_F(Services, AnswersAreGuardedAgainstRepeatsGoneListenersAndAGoneService) {
  std::vector<std::string> starts;
  auto backend = std::make_unique<ScriptedBackend>(&starts);
  // setBackend takes ownership, so this raw pointer is valid only while the service holds the
  // backend, and it is not used after the inner block.
  ScriptedBackend* scripted = backend.get();
  std::vector<AnalyticsBackend::Answer> kept;
  {
    engine::Runtime local;
    Analytics& analytics = Analytics::of(local);
    analytics.setBackend(std::move(backend));
    Listener stays, goes;
    analytics.requestTrackingAuthorization(stays);
    analytics.requestTrackingAuthorization(goes);
    ASSERT_EQ(scripted->answers.size(), 2u);
    scripted->answers[0](TrackingStatus::Authorized);
    // The second call on the same answer must be dropped, otherwise heard would also contain
    // "denied".
    scripted->answers[0](TrackingStatus::Denied);
    EXPECT_EQ(stays.heard, (std::vector<std::string>{"authorized"})) << "one answer per prompt";

    analytics.forgetListener(goes);
    scripted->answers[1](TrackingStatus::Denied);
    EXPECT_TRUE(goes.heard.empty()) << "a gone listener is not called";
    EXPECT_TRUE(analytics.initialized()) << "its answer still starts analytics";
    EXPECT_EQ(starts, (std::vector<std::string>{"Linux"}));

    analytics.setBackend(std::make_unique<LocalAnalyticsBackend>());
    EXPECT_EQ(analytics.localBackend(), nullptr) << "a started run keeps its backend";
    // This request must still reach the scripted backend, which shows that the replacement above
    // was refused.
    analytics.requestTrackingAuthorization(stays);
    // The answers are copied out so that they outlive the runtime, the service and the listeners.
    kept = scripted->answers;
  }
  // Two early requests and the one after the refused replacement make three. The assert also
  // guards the index 2 used next.
  ASSERT_EQ(kept.size(), 3u);
  kept[2](TrackingStatus::Authorized);  // the service has gone: this reaches nobody
  EXPECT_EQ(starts, (std::vector<std::string>{"Linux"}));
}
