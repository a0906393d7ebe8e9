#include "content/replay/TrialReplays.h"

#include "content/replay/ReplayRecorder.h"
#include "content/replay/ReplayViewer.h"
#include "content/scenes/TimeTrial.h"
#include "content/scenes/TitleMenu.h"
#include "engine/core/Runtime.h"

namespace content {
namespace {

bool finishedTrialOn(const Replay* race, const std::string& courseKey) {
  return race && race->timeTrial && race->raceTime && race->course == courseKey;
}

}  // namespace

TrialReplays::TrialReplays(engine::Runtime& runtime, ReplayRecorder& recorder)
    : recorder_(recorder) {
  auto& hooks = TimeTrial::of(runtime).replays;
  hooks.canWatch = [this](const std::string& key) { return canWatch(key); };
  hooks.watch = [this](engine::Runtime& r, const std::string& key) { watch(r, key); };
}

bool TrialReplays::canWatch(const std::string& courseKey) const {
  return finishedTrialOn(recorder_.heldRace(), courseKey);
}

void TrialReplays::watch(engine::Runtime& runtime, const std::string& courseKey) {
  if (!canWatch(courseKey)) return;
  recorder_.finish();  // handed over now: kept as it stands, and not recorded on
  auto& viewer = ReplayViewer::watch(runtime, *recorder_.heldRace());
  viewer.setOnLeave([&runtime] { TitleMenu::leaveToMenu(runtime); });
}

}  // namespace content
