// Whole runs exported with --video (a display is needed: scripts/test starts Xvfb) and read
// back with ffprobe and ffmpeg, as a player would check a clip before sharing it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/replay/ReplayDriver.h"
#include "content/replay/ReplayFile.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/VideoProbe.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::frameHashes;
using test_support::outputOf;

bool haveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// A fresh folder for one test's videos; what a run leaves in it is seen.
struct Folder {
  fs::path path;
  explicit Folder(const std::string& name) : path(e2e::tempFile("video_" + name)) {
    fs::remove_all(path);
    fs::create_directories(path / "config");  // the player's settings folder, kept apart
  }
  ~Folder() { fs::remove_all(path); }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(path)) names.insert(e.path().filename());
    return names;
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// The game with the player's settings kept out of the way and no sound card.
const std::string kEnvironment = "ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME=";

// A short race start: the camera sweep, the count-down and the first seconds racing.
const std::string kRun = "--level 2 --autopilot --seed 3 --frames 420 --width 640 --height 360";

TEST(VideoExport, ARunGivesOneH264AndOneAacStreamOfItsLengthAndTheSameFramesTwice) {
  if (!haveDisplay()) GTEST_SKIP() << "a video export renders: it needs a display";
  Folder folder("twice");
  const std::string config = folder / "config";
  std::vector<std::string> videos;
  std::vector<e2e::Run> runs;
  for (const char* name : {"first.mp4", "second.mp4"}) {
    videos.push_back(folder / name);
    runs.push_back(e2e::runGame(
        kRun + " --trace " + folder / (std::string(name) + ".jsonl") + " --video " + videos.back(),
        kEnvironment + config, 600));
    ASSERT_EQ(runs.back().exitCode, 0) << runs.back().output;
  }
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"config", "first.mp4", "first.mp4.jsonl",
                                                     "second.mp4", "second.mp4.jsonl"}));
  // The progress reaches the end: stderr is not a terminal here, so plain lines.
  EXPECT_NE(runs[0].output.find("video 420/420 frames, 0 to go"), std::string::npos)
      << runs[0].output;

  const json probe = json::parse(outputOf(
      "ffprobe -v error -count_frames -show_streams -show_format -of json '" + videos[0] + "'"));
  int video = 0, audio = 0;
  double videoSeconds = 0.0;
  for (const json& s : probe["streams"]) {
    if (s["codec_type"] == "video") {
      ++video;
      EXPECT_EQ(s["codec_name"], "h264");
      EXPECT_EQ(s["avg_frame_rate"], "60/1");
      EXPECT_EQ(s["width"], 640);
      EXPECT_EQ(s["height"], 360);
      // From the level's first frame to the run's last one, to the frame.
      EXPECT_EQ(s["nb_read_frames"], "420");
      videoSeconds = std::stod(s["duration"].get<std::string>());
    } else if (s["codec_type"] == "audio") {
      ++audio;
      EXPECT_EQ(s["codec_name"], "aac");
      EXPECT_EQ(s["sample_rate"], "48000");
      EXPECT_EQ(s["channels"], 2);
      EXPECT_NEAR(std::stod(s["duration"].get<std::string>()), 7.0, 1.0 / 60.0 + 0.03);
    }
  }
  EXPECT_EQ(video, 1);
  EXPECT_EQ(audio, 1);
  // As long as the run the trace recorded: its last event (the start, at about 4.6 s) falls
  // in the video, and the last frame is the run's.
  double lastEvent = 0.0;
  for (const json& line : e2e::readTrace(videos[0] + ".jsonl")) lastEvent = line["t"];
  EXPECT_GT(lastEvent, 4.0);
  EXPECT_NEAR(videoSeconds, 420.0 / 60.0, 1e-3);
  EXPECT_GT(videoSeconds, lastEvent);

  // The same run, the same pictures, frame for frame; and they are pictures of a race (the
  // camera moves: nearly every frame is new).
  const std::vector<std::string> first = frameHashes(videos[0]);
  ASSERT_EQ(first.size(), 420u);
  EXPECT_EQ(first, frameHashes(videos[1]));
  EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 300u);

  // The soundtrack is there: the music plays from the first second.
  const std::string volume =
      outputOf("ffmpeg -v info -i '" + videos[0] + "' -map 0:a -af volumedetect -f null - 2>&1");
  const size_t at = volume.find("max_volume: ");
  ASSERT_NE(at, std::string::npos) << volume;
  EXPECT_GT(std::stod(volume.substr(at + 12)), -30.0) << volume.substr(at, 40);
}

// A replay knows its length: the progress counts down to the frames the video then holds,
// for a replay whose frames are not all 1/60 s (a stretch at 30 fps, a pause, a stall), and
// the sound runs as long as the picture.
TEST(VideoExport, AReplaysProgressCountsToTheFramesItsVideoHolds) {
  if (!haveDisplay()) GTEST_SKIP() << "a video export renders: it needs a display";
  Folder folder("replay");
  const std::string replayFile = folder / "race.wrreplay";
  const auto recorded = e2e::runGame("--headless --level 2 --autopilot --seed 3 --frames 240 "
                                     "--record " + replayFile,
                                     kEnvironment + (folder / "config"), 60);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  content::Replay replay;
  std::string error;
  ASSERT_TRUE(content::readReplay(replayFile, replay, error)) << error;
  ASSERT_EQ(replay.frames.size(), 240u);
  for (size_t i = 60; i < 90; ++i) replay.frames[i].frameSeconds = 1.0f / 30.0f;  // held twice
  for (size_t i = 120; i < 150; ++i) replay.frames[i].paused = true;             // left out
  replay.frames[200].frameSeconds = 0.9f;  // capped at a third of a second: 20 frames
  ASSERT_TRUE(content::writeReplay(replayFile, replay, error)) << error;
  const int64_t frames = 240 + 30 - 30 + 19;
  EXPECT_EQ(content::videoFramesOf(replay), frames);

  const std::string video = folder / "race.mp4";
  const auto run = e2e::runGame("--replay " + replayFile + " --video " + video +
                                    " --width 640 --height 360",
                                kEnvironment + (folder / "config"), 300);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string last = "video " + std::to_string(frames) + "/" + std::to_string(frames) +
                           " frames, 0 to go";
  EXPECT_NE(run.output.find(last), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("to go until the run ends"), std::string::npos) << run.output;

  const json probe = json::parse(
      outputOf("ffprobe -v error -count_frames -show_streams -of json '" + video + "'"));
  double pictureSeconds = 0.0, soundSeconds = 0.0;
  for (const json& s : probe["streams"]) {
    if (s["codec_type"] == "video") {
      EXPECT_EQ(s["nb_read_frames"], std::to_string(frames));
      pictureSeconds = std::stod(s["duration"].get<std::string>());
    } else if (s["codec_type"] == "audio") {
      soundSeconds = std::stod(s["duration"].get<std::string>());
    }
  }
  EXPECT_NEAR(pictureSeconds, double(frames) / 60.0, 1e-3);
  EXPECT_NEAR(soundSeconds, pictureSeconds, 1.0 / 60.0 + 0.03);
}

// A replay's video is the run it recorded: the same frames, the same sound sample for sample
// (so the sound keeps its place against the picture), and the same pictures through the
// camera sweep and the count-down. Past the start the wakes' foam is drawn a little
// differently in a replay; the race is the same, as its sound says.
TEST(VideoExport, AReplaysVideoIsTheRunItRecorded) {
  if (!haveDisplay()) GTEST_SKIP() << "a video export renders: it needs a display";
  Folder folder("recorded");
  const std::string replayFile = folder / "race.wrreplay";
  const std::string direct = folder / "direct.mp4", replayed = folder / "replayed.mp4";
  const auto run = e2e::runGame(kRun + " --record " + replayFile + " --video " + direct,
                                kEnvironment + (folder / "config"), 600);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto again = e2e::runGame("--replay " + replayFile + " --video " + replayed +
                                      " --width 640 --height 360",
                                  kEnvironment + (folder / "config"), 600);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  auto soundOf = [](const std::string& video) {
    return outputOf("ffmpeg -v error -i '" + video + "' -map 0:a -f md5 -");
  };
  EXPECT_EQ(soundOf(direct).substr(0, 4), "MD5=");
  EXPECT_EQ(soundOf(direct), soundOf(replayed));
  const std::vector<std::string> first = frameHashes(direct), second = frameHashes(replayed);
  ASSERT_EQ(first.size(), 420u);
  ASSERT_EQ(second.size(), first.size());
  const size_t countDown = 4 * 60;  // GO comes at about 4.55 s
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + countDown, second.begin()));
}

// Every way an export fails: one line naming the file, exit code 1, and nothing left behind.
TEST(VideoExport, AnExportThatFailsSaysWhichFileExitsOneAndLeavesNothing) {
  if (!haveDisplay()) GTEST_SKIP() << "a video export renders: it needs a display";
  Folder folder("errors");
  std::ofstream(folder / "notes.txt") << "a file, not a folder";
  struct Case {
    const char* what;
    std::string path;
    std::string shell;  // what runs before the game in its shell
    const char* reason;
    bool withoutEncoders = false;  // the game alone, its encoders' module not beside it
  };
  const std::string alone = folder / "bin";
  const std::string assets = (fs::path(WAKERIDER_BIN).parent_path().parent_path() / "assets");
  const Case cases[] = {
      {"an unknown extension", folder / "race.avi", "", "unknown extension"},
      {"a folder that does not exist", folder / "missing/race.mp4", "", "No such file"},
      {"a folder that is a file", folder / "notes.txt/race.mp4", "", "Not a directory"},
      // The file size limit stands in for a full disk: writes past it fail.
      {"a disk that fills up", folder / "race.webm", "trap '' XFSZ; ulimit -f 64;",
       "File too large"},
      {"a game without its video encoders", folder / "race.mp4",
       "mkdir -p " + alone + " && cp " + WAKERIDER_BIN + " " + alone + " &&",
       "the video encoders are not installed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string command = "sh -c \"" + c.shell + " exec env " + kEnvironment +
                                (folder / "config") + " " +
                                (c.withoutEncoders ? "WAKERIDER_ASSETS=" + assets + " " + alone +
                                                         "/wakerider"
                                                   : std::string(WAKERIDER_BIN)) +
                                " " + kRun + " --video '" + c.path + "'\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << output;
    const auto lines = e2e::linesStartingWith(output, "wakerider: ");
    ASSERT_EQ(lines.size(), 1u) << output;
    EXPECT_EQ(lines[0].find("wakerider: cannot write the video file " + c.path + " ("), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    std::set<std::string> left{"notes.txt", "config"};
    if (c.withoutEncoders) left.insert("bin");
    EXPECT_EQ(folder.entries(), left);
  }
}

// Ctrl+C during an export: the run stops as any run does (exit code 130) and the half-made
// video goes, temporary file and all.
TEST(VideoExport, AnExportStoppedBySigintLeavesNothing) {
  if (!haveDisplay()) GTEST_SKIP() << "a video export renders: it needs a display";
  Folder folder("stopped");
  const std::string log = folder / "log.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c",
          ("exec env " + kEnvironment + (folder / "config") + " " + WAKERIDER_BIN +
           " --level 2 --autopilot --seed 3 --width 640 --height 360 --video '" +
           (folder / "stopped.mp4") + "' >'" + log + "' 2>&1")
              .c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the export is under way: its temporary file has grown.
  bool writing = false;
  for (int i = 0; i < 600 && !writing; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const auto& e : fs::directory_iterator(folder.path))
      writing = writing || (e.path().extension() == ".part" && fs::file_size(e.path()) > 100000);
  }
  ASSERT_TRUE(writing) << "no temporary video grew";
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(log);
  const std::string output((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 130) << output;
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"log.txt", "config"}));
}

}  // namespace
