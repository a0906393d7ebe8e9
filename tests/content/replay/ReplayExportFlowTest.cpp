// The viewer's Export video, run for real: the game exports the replay being watched beside
// the viewer, which stands paused and keeps answering, and the file is checked as a player
// would check a clip (ffprobe, ffmpeg). A display is needed, as for any export.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/replay/ReplayDriver.h"
#include "content/replay/ReplayExport.h"
#include "content/replay/ReplayExportPanel.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "tests/content/replay/ReplayViewing.h"
#include "tests/support/VideoProbe.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using engine::input::GamepadButton;
using engine::input::InputEvent;
using engine::input::Key;
using engine::input::MouseButton;
using test_support::frameHashes;
using test_support::outputOf;
using viewing::recordRace;
using viewing::Viewing;

// The viewer in a test runtime, worked by the player's devices, with the player's folders in
// a scratch folder of the test's own.
struct Exporting : testing::Test {
  fs::path data;

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "an export renders: it needs a display";
    data = fs::temp_directory_path() / ("wr-export-flow-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "config");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (data / "config").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The game's window start-up leaves the display libraries' buffers behind under the
    // sanitizers (not ours): its exit code must say how the export went, as in every test that
    // runs the game.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = asan && *asan ? std::string(asan) + ":" : std::string();
    setenv("ASAN_OPTIONS", (options + "detect_leaks=0").c_str(), 1);
  }
  void TearDown() override {
    if (!data.empty()) fs::remove_all(data);
  }
  fs::path videos() const { return ReplayExport::folder(); }
  // Everything in the videos folder, hidden files too.
  std::set<std::string> inVideos() const {
    std::set<std::string> names;
    if (fs::is_directory(videos()))
      for (const auto& e : fs::directory_iterator(videos())) names.insert(e.path().filename());
    return names;
  }

  static void frame(Viewing& v, std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& e : events) engine::input::Input::of(v.r).queue(e);
    v.draw(1);
  }
  static void press(Viewing& v, Key key) {
    frame(v, {InputEvent::keyDown(key)});
    frame(v, {InputEvent::keyUp(key)});
  }
  static void pad(Viewing& v, GamepadButton button) {
    frame(v, {InputEvent::gamepadButtonDown(0, button)});
    frame(v, {InputEvent::gamepadButtonUp(0, button)});
  }
  // Where the button of that name is on the screen now, or -1.
  static glm::vec2 placeOf(Viewing& v, const std::string& name) {
    for (const engine::ui::UiElement& e : engine::ui::UiSystem::of(v.r).elements())
      if (e.object->name() == name && e.object->activeInHierarchy())
        return e.frame.screenRect().centre();
    return glm::vec2(-1.0f);
  }
  static void click(Viewing& v, const std::string& name) {
    frame(v);
    const glm::vec2 at = placeOf(v, name);
    ASSERT_GE(at.x, 0.0f) << name << " is on the screen";
    frame(v, {InputEvent::mouseMove(at, {}), InputEvent::mouseDown(MouseButton::Left, at)});
    frame(v, {InputEvent::mouseUp(MouseButton::Left, at)});
  }
  static void tap(Viewing& v, const std::string& name) {
    frame(v);
    const glm::vec2 at = placeOf(v, name);
    ASSERT_GE(at.x, 0.0f) << name << " is on the screen";
    frame(v, {InputEvent::touchDown(0, at)});
    frame(v, {InputEvent::touchUp(0, at)});
  }
  // Frames drawn until `done` says so, as a window draws them while the export runs.
  template <typename Done>
  static bool drawUntil(Viewing& v, Done done, int seconds = 300) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      frame(v);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
};

// Started with the pointer, cancelled with Escape: the race stood still while the export ran,
// its progress counted to the replay's length, and nothing at all is left of it.
TEST_F(Exporting, CancelLeavesNoFileAndTheViewerAsItWas) {
  const Replay replay = recordRace(8, 600, WAKERIDER_VERSION);
  Viewing v(replay, "/kept/race-42.wrreplay");
  v.viewer->setExportProgram(WAKERIDER_BIN);
  v.draw(30);
  click(v, "Export");
  ASSERT_TRUE(v.viewer->exporting());
  const size_t at = v.viewer->framesPlayed();
  EXPECT_EQ(v.r.time().targetFrameRate, ReplayViewer::kExportFrameRate);
  ReplayExportPanel& panel = v.viewer->exportPanel();
  ASSERT_TRUE(drawUntil(v, [&] {
    return panel.job().progress().framesDone > 0 ||
           panel.job().state() != ReplayExport::State::Running;
  }));
  ASSERT_EQ(panel.job().state(), ReplayExport::State::Running) << panel.status();
  EXPECT_EQ(panel.job().progress().framesTotal, videoFramesOf(replay));
  EXPECT_EQ(panel.job().progress().framesTotal, 600);
  EXPECT_NE(panel.status().find(" / 600 frames, "), std::string::npos) << panel.status();
  EXPECT_EQ(v.viewer->framesPlayed(), at) << "the race stands while it exports";

  press(v, Key::Escape);
  ASSERT_TRUE(drawUntil(v, [&] { return !v.viewer->exporting(); }, 60));
  EXPECT_EQ(panel.job().state(), ReplayExport::State::Cancelled);
  EXPECT_EQ(inVideos(), std::set<std::string>{}) << "no video, no part of one";
  for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
    EXPECT_NE(e.path().filename().string().find(".wakerider-export-" + std::to_string(getpid())),
              0u)
        << "the replay handed to the export is gone: " << e.path();
  EXPECT_EQ(v.r.time().targetFrameRate, 60);
  EXPECT_FALSE(v.viewer->paused());
  v.draw(30);
  EXPECT_GT(v.viewer->framesPlayed(), at) << "and plays on";
}

// Started by touch and by a pad, closed by a key and by a pad: each export is a whole,
// playable video of the replay from its first frame to its last, named after the replay and
// the date, the second beside the first; and the two are the same frames.
TEST_F(Exporting, FinishedExportsArePlayableFilesOfTheWholeReplayWithTheSameFrames) {
  const Replay replay = recordRace(9, 180, WAKERIDER_VERSION);
  Viewing v(replay, "/kept/race-43.wrreplay");
  v.viewer->setExportProgram(WAKERIDER_BIN);
  v.draw(10);
  ReplayExportPanel& panel = v.viewer->exportPanel();
  auto saved = [&] { return panel.job().state() == ReplayExport::State::Saved; };

  tap(v, "Export");
  ASSERT_TRUE(v.viewer->exporting());
  ASSERT_TRUE(drawUntil(v, [&] { return panel.job().state() != ReplayExport::State::Running; }))
      << panel.status();
  ASSERT_TRUE(saved()) << panel.job().failure();
  const fs::path first = panel.job().saved();
  const std::string date = ReplayExport::today();
  EXPECT_EQ(first, videos() / ("race-43_" + date + ".mp4"));
  EXPECT_EQ(panel.status(), "Saved to " + first.string());
  press(v, Key::Enter);  // Close
  EXPECT_FALSE(v.viewer->exporting());

  frame(v, {InputEvent::gamepadAdded(0)});
  for (int i = 0; i < 5 && engine::ui::UiSystem::of(v.r).focused() &&
                  engine::ui::UiSystem::of(v.r).focused()->object().name() != "Export";
       ++i)
    pad(v, GamepadButton::DpadDown);
  pad(v, GamepadButton::A);
  ASSERT_TRUE(v.viewer->exporting());
  ASSERT_TRUE(drawUntil(v, [&] { return panel.job().state() != ReplayExport::State::Running; }))
      << panel.status();
  ASSERT_TRUE(saved()) << panel.job().failure();
  const fs::path second = panel.job().saved();
  EXPECT_EQ(second, videos() / ("race-43_" + date + "-2.mp4")) << "the first is kept";
  pad(v, GamepadButton::B);
  EXPECT_FALSE(v.viewer->exporting());
  EXPECT_EQ(inVideos(), (std::set<std::string>{first.filename(), second.filename()}));

  const nlohmann::json probe = nlohmann::json::parse(outputOf(
      "ffprobe -v error -count_frames -show_streams -of json '" + first.string() + "'"));
  int video = 0, audio = 0;
  for (const nlohmann::json& s : probe["streams"]) {
    if (s["codec_type"] == "video") {
      ++video;
      EXPECT_EQ(s["codec_name"], "h264");
      EXPECT_EQ(s["width"], ReplayExport::kWidth);
      EXPECT_EQ(s["height"], ReplayExport::kHeight);
      EXPECT_EQ(s["avg_frame_rate"], "60/1");
      EXPECT_EQ(s["nb_read_frames"], std::to_string(videoFramesOf(replay)));
    } else if (s["codec_type"] == "audio") {
      ++audio;
      EXPECT_EQ(s["codec_name"], "aac");
      EXPECT_NEAR(std::stod(s["duration"].get<std::string>()), 180.0 / 60.0, 1.0 / 60.0 + 0.03);
    }
  }
  EXPECT_EQ(video, 1);
  EXPECT_EQ(audio, 1);
  const std::vector<std::string> hashes = frameHashes(first.string());
  EXPECT_EQ(hashes.size(), 180u);
  EXPECT_EQ(hashes, frameHashes(second.string()));
}

// A folder that cannot be made: the panel says so in one line, and Close (the same button,
// clicked) takes it away.
TEST_F(Exporting, AFailureShowsItsLine) {
  fs::create_directories(videos().parent_path());
  std::ofstream(videos()) << "a file where the folder should be";
  const Replay replay = recordRace(10, 60, WAKERIDER_VERSION);
  Viewing v(replay);
  v.viewer->setExportProgram(WAKERIDER_BIN);
  v.draw(5);
  click(v, "Export");
  ReplayExportPanel& panel = v.viewer->exportPanel();
  ASSERT_TRUE(drawUntil(v, [&] { return panel.job().state() != ReplayExport::State::Running; }));
  EXPECT_EQ(panel.job().state(), ReplayExport::State::Failed);
  EXPECT_EQ(panel.status().find("cannot make the folder " + videos().string() + " ("), 0u)
      << panel.status();
  click(v, "Cancel");
  EXPECT_FALSE(v.viewer->exporting());
}

}  // namespace
}  // namespace content
