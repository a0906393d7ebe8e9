#pragma once
// The replay viewer's export: the replay being watched, the whole race from the level's first
// frame, made into an MP4 in the player's videos folder ($XDG_DATA_HOME/wakerider/videos, else
// ~/.local/share/wakerider/videos) at 1280x720 with the HUD in, in the window's quality, look
// and sound volumes.
//
// The game runs it again as a child of its own (`--replay R --video V --progress-fd 3 ...`,
// through engine::video::ExportProcess): the child draws in a hidden window of the video's
// size at 1/60 s steps with its own sound mix, so the viewer's window goes on drawing and
// answering while it works, and its frames are the same as those of the same command run by
// hand. The child writes a hidden name in the folder; only a whole file is then given its
// name, "<replay>_<date>.mp4" (or "-2", "-3"... after it: an existing file is never
// replaced). A cancelled or failed export leaves nothing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/replay/ReplayFile.h"
#include "engine/video/ExportProcess.h"

namespace content {

class ReplayExport {
 public:
  enum class State { Idle, Running, Saved, Failed, Cancelled };

  // What the video looks and sounds like beyond the replay itself: the player's own settings.
  struct Look {
    std::string quality = "Medium";  // a quality level's name
    float musicVolume = 1.0f;        // [Limit: 0..1]
    float effectsVolume = 1.0f;      // [Limit: 0..1]
    float hudScale = 1.0f;           // [Limit: 0.75..1.5]
    bool joystickOnRight = false;
  };

  static constexpr int kWidth = 1280;  // [Units: px]
  static constexpr int kHeight = 720;  // [Units: px]

  // The player's videos folder (not created); empty when there is no home to keep it in.
  static std::filesystem::path folder();
  // The file's name for the replay named `replayName` on `date` (YYYY-MM-DD), the `copy`th
  // of that name (1 is the first): "race-17_2027-01-03.mp4", then "race-17_2027-01-03-2.mp4".
  // Characters that do not belong in a file name become '-'.
  static std::string fileName(std::string_view replayName, std::string_view date, int copy);
  // Today's date where the player is, YYYY-MM-DD.
  static std::string today();

  ReplayExport();
  ~ReplayExport();  // a running export is cancelled: nothing is left
  ReplayExport(const ReplayExport&) = delete;
  ReplayExport& operator=(const ReplayExport&) = delete;

  // The game's program to run; by default this process's own.
  void setProgram(std::string program) { program_ = std::move(program); }

  // Starts exporting `replay`, named after `replayName` (its file's stem, or the course).
  // False with one line in *error when it cannot start (no folder, no program).
  bool start(const Replay& replay, std::string_view replayName, const Look& look,
             std::string* error);
  // Once a frame: takes the child's progress, and names the file when it is whole.
  State poll();
  State state() const { return state_; }
  const engine::video::VideoProgress& progress() const { return process_.progress(); }
  // Stops the export; it turns Cancelled once the child has removed its file.
  void cancel() { process_.cancel(); }
  // The video's path once Saved.
  const std::filesystem::path& saved() const { return saved_; }
  // One line saying why, once Failed.
  const std::string& failure() const { return failure_; }

 private:
  bool giveName();
  void removeScratch();

  std::string program_;
  engine::video::ExportProcess process_;
  State state_ = State::Idle;
  std::filesystem::path replayFile_, staging_, saved_;
  std::string name_;
  std::string failure_;
};

}  // namespace content
