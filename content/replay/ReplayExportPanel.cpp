/*
 * Puts one ReplayExport on screen and turns button presses into its cancel. The panel's objects
 * are built at the first open() and kept, hidden, for later ones. After that the owner calls
 * update() once a frame, which polls the job and writes its state into the title, bar and status
 * line. The button and the menu's back action both go through press(), which cancels a running job
 * and closes the panel otherwise. A cancel is only a request: the panel stays until update() sees
 * the job turn Cancelled.
 */
#include "content/replay/ReplayExportPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/prefabs/PanelParts.h"
#include "engine/ui/MenuStack.h"

namespace content {

namespace {

// Minutes and seconds, rounded to the nearest second before they are split, so the seconds part
// never reads 60: 125.4 gives "2:05" and 119.7 gives "2:00". A negative time reads "0:00".
std::string clockText(double seconds) {
  const long whole = std::lround(std::max(seconds, 0.0));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

// The path as the player reads it: the home folder as "~".
std::string shownPath(const std::filesystem::path& path) {
  const std::string whole = path.string();
  const char* home = std::getenv("HOME");
  if (home && *home == '/') {
    // The slash belongs to the prefix, so a home of /home/a does not claim /home/ab/x.
    const std::string prefix = std::string(home) + "/";
    if (whole.compare(0, prefix.size(), prefix) == 0) return "~/" + whole.substr(prefix.size());
  }
  return whole;
}

// Relies on the label being the button's first child. Null when there is no button, child or text,
// so callers test it before writing.
engine::ui::Text* labelOf(engine::ui::Button* button) {
  engine::SceneObject* label = button ? button->object().child(0) : nullptr;
  return label ? label->getComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

ReplayExportPanel::ReplayExportPanel(engine::Runtime& runtime) : runtime_(runtime) {}

void ReplayExportPanel::build() {
  using engine::ui::UiRect;
  engine::Runtime::BuildScope scope(runtime_);
  auto& root = panel::menuRoot(runtime_, "ExportVideo", 60, 0.45f);
  root_ = &root;
  const glm::vec4 navy = palette::kUiNavy;
  const auto box = engine::ui::SpriteCache::of(runtime_).get("Replay/ExportBox", [navy] {
    return engine::ui::SpritePainter::roundedPanel(64, 64, 18.0f, navy, navy, 0.0f);
  });
  auto& frame = panel::element(runtime_, root, "Box", {0.0f, 0.0f}, {940.0f, 320.0f});
  panel::sliced(frame, box).colour = {1.0f, 1.0f, 1.0f, 0.92f};
  title_ = &panel::label(runtime_, frame.object(), "Export video", 44.0f, {0.0f, 108.0f},
                         {880.0f, 56.0f});
  const auto track = engine::ui::SpriteCache::of(runtime_).get("Replay/SeekBar", [] {
    return engine::ui::SpritePainter::roundedPanel(64, 32, 12.0f, engine::ui::SpritePainter::kWhite,
                                                   engine::ui::SpritePainter::kWhite, 0.0f);
  });
  auto& bar = panel::element(runtime_, frame.object(), "Progress", {0.0f, 38.0f}, {780.0f, 34.0f});
  panel::sliced(bar, track).colour = {1.0f, 1.0f, 1.0f, 0.35f};
  // The fill covers the whole bar, and fillAmount alone decides how much of it shows, from the
  // left.
  auto& done = runtime_.createObject("Done", &bar.object()).addComponent<UiRect>();
  done.stretchToParent();
  fill_ = &done.object().addComponent<engine::ui::Image>();
  fill_->colour = palette::kUiAccent;
  fill_->setFilledHorizontal(engine::ui::FillOrigin::Left);
  fill_->fillAmount = 0.0f;
  fill_->pointerTarget = false;
  status_ = &panel::label(runtime_, frame.object(), "", 24.0f, {0.0f, -22.0f}, {900.0f, 40.0f});
  button_ = &panel::button(runtime_, frame.object(), "Cancel", "Cancel", {0.0f, -100.0f},
                           {220.0f, 72.0f});
  button_->addListener([this] { press(); });
  // Left hidden once built; the menu stack is handed this root in open().
  root.setActive(false);
}

void ReplayExportPanel::open(const Replay& replay, std::string_view replayName,
                             const ReplayExport::Look& look, std::function<void()> onClosed) {
  // A second open while the panel is up is ignored, and its callback is dropped.
  if (open_) return;
  if (!root_) build();
  open_ = true;
  onClosed_ = std::move(onClosed);
  engine::ui::MenuStack::Menu menu;
  menu.root = root_;
  menu.items = {button_};
  // The same action as the button, so going back during an export asks for a cancel and does not
  // leave the job running unseen.
  menu.back = [this] { press(); };
  menu.alsoBackButtons = {engine::input::GamepadButton::Back};
  engine::ui::MenuStack::of(runtime_).push(runtime_, std::move(menu), button_);
  title_->text = "Export video";
  status_->text = "Starting the export...";
  fill_->fillAmount = 0.0f;
  if (auto* label = labelOf(button_)) label->text = "Cancel";
  std::string error;
  // The result and the error text are not needed here: a failed start leaves the job in Failed
  // with its reason, and the update() below shows both at once.
  job_.start(replay, replayName, look, &error);
  update();
}

// Empty until the first open() has built the panel.
const std::string& ReplayExportPanel::status() const {
  static const std::string none;
  return status_ ? status_->text : none;
}

// Cancel while it runs, Close once it is over.
void ReplayExportPanel::press() {
  if (job_.state() == ReplayExport::State::Running) {
    job_.cancel();
    // This exact text is also the mark update() looks for, so that progress still coming in does
    // not write over it. Change both together.
    status_->text = "Cancelling...";
    return;
  }
  close();
}

void ReplayExportPanel::close() {
  if (!open_) return;
  // Cleared before the callback runs, so isOpen() is already false there and a nested close() does
  // nothing.
  open_ = false;
  engine::ui::MenuStack::of(runtime_).close(runtime_, root_);
  if (onClosed_) onClosed_();
}

void ReplayExportPanel::update() {
  if (!open_) return;
  // Read before poll(), which may move the job on: the pair tells a cancel that has just completed
  // from an older one.
  const ReplayExport::State was = job_.state();
  const ReplayExport::State state = job_.poll();
  const engine::video::VideoProgress& p = job_.progress();
  switch (state) {
    case ReplayExport::State::Running:
      if (status_->text == "Cancelling...") break;
      // Until a total is known there is nothing to divide by, and the starting text stays. With
      // 450 of 1800 frames done the bar stands at 0.25. A negative time left counts as not known
      // yet.
      if (p.framesTotal > 0) {
        fill_->fillAmount = std::clamp(float(p.framesDone) / float(p.framesTotal), 0.0f, 1.0f);
        status_->text = std::to_string(p.framesDone) + " / " + std::to_string(p.framesTotal) +
                        " frames, " +
                        (p.secondsLeft >= 0.0 ? clockText(p.secondsLeft) + " left" : "timing...");
      }
      break;
    case ReplayExport::State::Saved:
      fill_->fillAmount = 1.0f;
      title_->text = "Video saved";
      status_->text = "Saved to " + shownPath(job_.saved());
      break;
    case ReplayExport::State::Failed:
      title_->text = "Export failed";
      status_->text = job_.failure();
      break;
    case ReplayExport::State::Cancelled:
      // Nothing is left of it, and nothing to say: the panel goes.
      if (was == ReplayExport::State::Running) close();
      // Returns rather than breaks, so the closed panel's button is not relabelled below.
      return;
    case ReplayExport::State::Idle:
      break;
  }
  // press() now closes rather than cancels, and the label has to say so.
  if (state != ReplayExport::State::Running)
    if (auto* label = labelOf(button_)) label->text = "Close";
}

}  // namespace content
