#pragma once
// The replay viewer's export panel, on the menu stack over the viewer's controls: a bar of the
// frames done, the frames and the time left, and Cancel (a click, a tap, Enter or a pad's A;
// Escape or B cancel too). A cancelled export closes the panel once it has removed its file;
// a finished one says where the file is ("Saved to ..."), a failed one says why, each with
// Close.
#include <functional>
#include <string>
#include <string_view>

#include "content/replay/ReplayExport.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace content {

class ReplayExportPanel {
 public:
  explicit ReplayExportPanel(engine::Runtime& runtime);

  // Shows the panel and starts exporting `replay`; `onClosed` runs when the panel goes.
  void open(const Replay& replay, std::string_view replayName, const ReplayExport::Look& look,
            std::function<void()> onClosed);
  bool isOpen() const { return open_; }
  // Once a frame while open: the export's progress on the panel.
  void update();

  ReplayExport& job() { return job_; }
  // What the panel says now, and its one button.
  const std::string& status() const;
  engine::ui::Button* button() const { return button_; }

 private:
  void build();
  void press();
  void close();

  engine::Runtime& runtime_;
  ReplayExport job_;
  bool open_ = false;
  std::function<void()> onClosed_;
  engine::SceneObject* root_ = nullptr;
  engine::ui::Text* title_ = nullptr;
  engine::ui::Text* status_ = nullptr;
  engine::ui::Image* fill_ = nullptr;
  engine::ui::Button* button_ = nullptr;
};

}  // namespace content
