/*
 * Closes a time trial in two steps: the level-end event turns the split's laps into a trial,
 * offers it to the best-time book and writes the result texts, then a delayed call pushes the
 * panel onto the menu stack. The three button handlers do nothing while a scene load is pending.
 * Otherwise they close the panel first and then hand over to the scene loader, the replays or the
 * title menu.
 */
#include "content/scenes/TrialEnd.h"

#include "content/art/Palette.h"
#include "content/replay/ReplayViewer.h"
#include "content/scenes/TimeTrial.h"
#include "content/scenes/TitleMenu.h"
#include "content/settings/BestTimeBook.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuStack.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/ui/LapSplit.h"
#include "game/ui/StopWatchController.h"

namespace content {

void TrialEnd::onStart() {
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this, &TrialEnd::OnLevelEnd);
  if (panel.retry) panel.retry->addListener([this] { retry(); });
  if (panel.watchReplay) panel.watchReplay->addListener([this] { watchReplay(); });
  if (panel.menu) panel.menu->addListener([this] { backToMenu(); });
}

void TrialEnd::OnLevelEnd(bool) {
  // A trial watched again in the replay viewer was raced already: nothing to keep or offer.
  if (const ReplayViewer* viewer = ReplayViewer::of(runtime()); viewer && viewer->watching())
    return;
  std::optional<double> best;
  bool newBest = false;
  std::optional<double> seconds;
  // Only a finished trial counts: with totalLaps 2, one lap falls through to the kept best, and of
  // three laps the first two are taken. A totalLaps of 0 would let an empty list pass, hence the
  // last test.
  if (split && static_cast<int>(split->laps().size()) >= totalLaps && totalLaps > 0) {
    BestTimes::Trial trial;
    trial.laps.assign(split->laps().begin(), split->laps().begin() + totalLaps);
    seconds = trial.seconds();
    if (auto* book = BestTimeBook::of(runtime())) {
      const auto outcome = book->recordTrial(courseKey, trial);
      best = outcome.best;
      newBest = outcome.newBest;
    }
  } else if (auto* book = BestTimeBook::of(runtime())) {
    // Nothing is recorded for an unfinished trial, but the panel can still show the best to beat
    // beside "NO TIME".
    if (const auto kept = book->bestTrial(courseKey)) best = kept->seconds();
  }
  auto clock = [](double s) { return UI::StopWatchController::FormatTime(static_cast<float>(s)); };
  if (panel.time) panel.time->setText(seconds ? "TIME " + clock(*seconds) : "NO TIME");
  if (panel.best) {
    panel.best->setText(newBest ? "NEW BEST!" : best ? "BEST " + clock(*best) : "");
    if (newBest) panel.best->colour = palette::kUiAccent;
  }
  callLater(&TrialEnd::ShowTrialEnd, kShowDelaySeconds);
}

void TrialEnd::ShowTrialEnd() {
  // Level end may be announced more than once; _shown keeps the panel from being pushed onto the
  // stack twice.
  if (!panel.root || _shown) return;
  _shown = true;
  engine::Runtime& r = runtime();
  const bool canWatch = TimeTrial::of(r).canWatchReplay(courseKey);
  if (panel.watchReplay) panel.watchReplay->interactable = canWatch;
  engine::ui::MenuStack::Menu menu;
  menu.root = panel.root;
  menu.items = {panel.retry};
  // Left out of the items as well as made not interactable, so the menu's list and the button
  // agree.
  if (canWatch) menu.items.push_back(panel.watchReplay);
  menu.items.push_back(panel.menu);
  menu.back = [this] { backToMenu(); };
  engine::ui::MenuStack::of(r).push(r, std::move(menu), panel.retry);
}

void TrialEnd::retry() {
  engine::Runtime& r = runtime();
  if (r.scenes().pendingLoad()) return;
  engine::ui::MenuStack::of(r).close(r, panel.root);
  r.scenes().loadScene(r.scenes().activeSceneIndex());  // still on trial
}

void TrialEnd::watchReplay() {
  engine::Runtime& r = runtime();
  auto& trial = TimeTrial::of(r);
  // Every test comes before the close, so a refused press leaves the panel open.
  if (r.scenes().pendingLoad() || !trial.canWatchReplay(courseKey) || !trial.replays.watch)
    return;
  engine::ui::MenuStack::of(r).close(r, panel.root);
  trial.replays.watch(r, courseKey);
}

void TrialEnd::backToMenu() {
  engine::Runtime& r = runtime();
  if (r.scenes().pendingLoad()) return;
  engine::ui::MenuStack::of(r).close(r, panel.root);
  TitleMenu::leaveToMenu(r);
}

}  // namespace content
