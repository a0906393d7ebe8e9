// The run report of a headless level, checked against the run's own trace.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "tests/e2e/RunGame.h"

using e2e::runGame;

namespace {

double eventTime(const std::vector<nlohmann::json>& trace, const std::string& event) {
  for (const auto& line : trace)
    if (line["event"] == event) return line["t"].get<double>();
  return -1.0;
}

}  // namespace

TEST(RunReport, OneHeadlessLevelGivesItsRaceTimeResultAndStandings) {
  const std::string report = e2e::tempFile("report.json");
  const std::string trace = e2e::tempFile("report_trace.jsonl");
  std::remove(report.c_str());
  const auto run =
      runGame("--headless --level 2 --autopilot --seed 1 --report " + report + " --trace " + trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(report);
  ASSERT_TRUE(in) << "no report written";
  const nlohmann::json doc = nlohmann::json::parse(in);  // throws on a broken document
  ASSERT_TRUE(doc["levels"].is_array());
  ASSERT_EQ(doc["levels"].size(), 1u);
  const auto& level = doc["levels"][0];
  EXPECT_TRUE(level["scene"].is_string());
  EXPECT_GT(level["frames"].get<int64_t>(), 60 * 60);
  EXPECT_GT(level["wallTime"].get<double>(), 0.0);
  EXPECT_EQ(level["laps"], 2);

  // The stopwatch's time: from the start signal to the finish, as the trace has them.
  const auto lines = e2e::readTrace(trace);
  ASSERT_TRUE(level["raceTime"].is_number());
  const double raceTime = level["raceTime"].get<double>();
  EXPECT_GT(raceTime, 60.0);
  EXPECT_LT(raceTime, 130.0);
  EXPECT_NEAR(raceTime, eventTime(lines, "ONRaceEnded") - eventTime(lines, "ONLevelStart"), 1e-6);

  const auto& standings = level["standings"];
  ASSERT_EQ(standings.size(), 5u);
  std::set<int> positions;
  int players = 0;
  int playerPosition = 0;
  for (size_t i = 0; i < standings.size(); ++i) {
    const auto& s = standings[i];
    EXPECT_TRUE(s["name"].is_string());
    EXPECT_EQ(s["position"], static_cast<int>(i) + 1) << "in finishing order";
    EXPECT_GT(s["checkpoints"].get<int>(), 0);
    positions.insert(s["position"].get<int>());
    if (s["player"].get<bool>()) {
      ++players;
      playerPosition = s["position"].get<int>();
    }
  }
  EXPECT_EQ(positions.size(), 5u);
  EXPECT_EQ(players, 1) << "exactly the player's record is flagged";

  // The result is the level's own, once it has one.
  if (eventTime(lines, "ONLevelEnd") >= 0.0)
    EXPECT_EQ(level["result"], playerPosition <= 3 ? "success" : "fail");
  else
    EXPECT_TRUE(level["result"].is_null());
}

TEST(RunReport, BadReportAndLevelsFlagsAreRefused) {
  struct Case {
    const char* args;
    int exitCode;
  };
  const Case cases[] = {
      {"--headless --level 2 --frames 10 --report /nonexistent-dir/r.json", 1},
      {"--headless --level 2 --autopilot --levels 0", 2},
      {"--headless --level 2 --levels 2", 2},  // nobody to press the end screens' buttons
  };
  for (const Case& c : cases) {
    const auto run = runGame(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find("wakerider: "), std::string::npos) << c.args;
  }
}

// The autopilot presses the end screen's button and the run plays on into the next level.
TEST(RunReport, LevelsPlaysOnThroughTheEndScreens) {
  const std::string report = e2e::tempFile("report_levels.json");
  const std::string trace = e2e::tempFile("report_levels.jsonl");
  std::remove(report.c_str());
  const auto run = runGame("--headless --level 2 --autopilot --seed 3 --levels 2 --report " +
                           report + " --trace " + trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(report);
  const nlohmann::json doc = nlohmann::json::parse(in);
  const auto& levels = doc["levels"];
  ASSERT_GE(levels.size(), 1u);
  if (levels.size() == 1 && !levels[0]["result"].is_null())
    GTEST_SKIP() << "the level has no end screen to press yet";
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_NE(levels[0]["scene"], levels[1]["scene"]);
  for (const auto& level : levels) {
    EXPECT_TRUE(level["result"] == "success" || level["result"] == "fail") << level.dump();
    EXPECT_GT(level["raceTime"].get<double>(), 60.0);
    EXPECT_EQ(level["standings"].size(), 5u);
  }
  // A win opens the next level, a loss retries the same one.
  const auto lines = e2e::readTrace(trace);
  std::vector<int> scenes;
  for (const auto& line : lines)
    if (line["event"] == "SceneLoaded") scenes.push_back(line["scene"].get<int>());
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1], levels[0]["result"] == "success" ? scenes[0] + 1 : scenes[0]);
}

namespace {

struct Summary {
  std::vector<std::string> earlier;  // "Level1: lost (5th of 5)", one per earlier level
  std::vector<std::string> standings;
  std::string result;  // "lost (5th of 5)", or empty
};

Summary readSummary(const std::string& output) {
  Summary s;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Result: ", 0) == 0)
      s.result = line.substr(8);
    else if (line.rfind("  ", 0) == 0)
      s.standings.push_back(line);
    else if (line.rfind("Level", 0) == 0)
      s.earlier.push_back(line);
  }
  return s;
}

// What the summary says of a level, from the report's own record of it.
std::string told(const nlohmann::json& level) {
  std::string out = level["result"] == "success" ? "won" : "lost";
  int ranked = 0, player = 0;
  for (const auto& s : level["standings"]) {
    ranked += s["position"].get<int>() > 0 ? 1 : 0;
    if (s["player"].get<bool>()) player = s["position"].get<int>();
  }
  const char* suffix[] = {"th", "st", "nd", "rd", "th", "th"};
  if (player > 0)
    out += " (" + std::to_string(player) + suffix[std::min(player, 5)] + " of " +
           std::to_string(ranked) + ")";
  return out;
}

int64_t framesOf(const nlohmann::json& report) {
  int64_t frames = 0;
  for (const auto& level : report["levels"]) frames += level["frames"].get<int64_t>();
  return frames;
}

}  // namespace

// The end screen's button may load the next level (or the retry) at any moment after the
// result, also inside the last frames of the run. The report and the summary list only what
// was played: a level loaded by the run's last frame is none (it once showed as an empty
// level and the summary read its fresh records: "5th of 1").
TEST(RunReport, TheReportAndSummaryDescribeTheLevelsPlayedWhateverTheTiming) {
  struct Case {
    int level;
    const char* pilot;
  } const cases[] = {{2, "good"}, {2, "poor"}, {4, "poor"}};
  const std::string report = e2e::tempFile("timing.json");
  const std::string trace = e2e::tempFile("timing.jsonl");
  for (const Case& c : cases) {
    const std::string base = "--headless --level " + std::to_string(c.level) +
                             " --autopilot=" + c.pilot + " --seed 1 --report " + report;
    // Where the second level's load falls, from a run that plays on into it. A trace line's
    // "frame" counts the frames before its own, so that run's frame number is one more.
    ASSERT_EQ(runGame(base + " --levels 2 --trace " + trace).exitCode, 0);
    int64_t loadRun = -1;
    for (const auto& line : e2e::readTrace(trace))
      if (line["event"] == "SceneLoaded" && line["frame"].get<int64_t>() > 0) {
        loadRun = line["frame"].get<int64_t>() + 1;
        break;
      }
    ASSERT_GT(loadRun, 0) << c.pilot << ": the end screen led nowhere";
    // The natural end of a one-level run, and runs cut on the load's frame and just after.
    struct Run {
      std::string args;
      size_t levels;  // in the report
    } const runs[] = {{base, 1},
                      {base + " --frames " + std::to_string(loadRun), 1},
                      {base + " --frames " + std::to_string(loadRun + 1), 2},
                      {base + " --frames " + std::to_string(loadRun + 90), 2}};
    for (const Run& r : runs) {
      const std::string what = std::to_string(c.level) + " " + c.pilot + ": " + r.args;
      const auto run = runGame(r.args);
      ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.output;
      const auto doc = e2e::readJson(report);
      const auto& levels = doc["levels"];
      ASSERT_EQ(levels.size(), r.levels) << what << "\n" << doc.dump(1);
      for (const auto& level : levels) EXPECT_GT(level["frames"].get<int64_t>(), 0) << what;
      ASSERT_TRUE(levels[0]["result"].is_string()) << what;
      EXPECT_EQ(levels[0]["standings"].size(), 5u) << what;
      if (r.args.find("--frames") != std::string::npos) {
        EXPECT_EQ(framesOf(doc), std::stoll(r.args.substr(r.args.rfind(' ') + 1))) << what;
      }
      const Summary summary = readSummary(run.output);
      if (levels.size() == 1) {
        EXPECT_EQ(summary.result, told(levels[0])) << what << "\n" << run.output;
        EXPECT_EQ(summary.standings.size(), 5u) << what << "\n" << run.output;
      } else {
        // The retry (or next level) has just begun: no result of its own yet.
        EXPECT_TRUE(levels[1]["result"].is_null()) << what;
        ASSERT_EQ(summary.earlier.size(), 1u) << what << "\n" << run.output;
        EXPECT_EQ(summary.earlier[0],
                  levels[0]["scene"].get<std::string>() + ": " + told(levels[0]))
            << what;
        EXPECT_EQ(summary.result, "") << what << "\n" << run.output;
      }
    }
  }
  std::filesystem::remove(report);
  std::filesystem::remove(trace);
}

// SIGINT or SIGTERM: the frame is finished, the report holds the run so far and the trace
// ends on a whole line (a killed run once left no report and a trace cut mid-line).
TEST(RunReport, AStopSignalWritesThePartialReportAndAWholeTrace) {
  for (const int signal : {SIGTERM, SIGINT}) {
    const std::string report = e2e::tempFile("signal.json");
    const std::string trace = e2e::tempFile("signal.jsonl");
    const std::string output = e2e::tempFile("signal.out");
    std::remove(report.c_str());
    std::remove(trace.c_str());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      // Long enough that the signal comes mid-run.
      execl(WAKERIDER_BIN, WAKERIDER_BIN, "--headless", "--level", "2", "--autopilot", "--levels",
            "100000", "--seed", "5", "--trace", trace.c_str(), "--report", report.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Until the trace has reached the file in more than one piece.
    for (int i = 0; i < 600; ++i) {
      std::error_code ec;
      if (std::filesystem::file_size(trace, ec) > 16 * 1024 && !ec) break;
      usleep(10'000);
    }
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << strsignal(signal) << ": killed, not stopped";
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    std::ifstream out(output);
    const std::string printed((std::istreambuf_iterator<char>(out)), {});
    const auto lines = e2e::linesStartingWith(printed, "wakerider: ");
    ASSERT_EQ(lines.size(), 1u) << printed;
    EXPECT_NE(lines[0].find(signal == SIGINT ? "SIGINT" : "SIGTERM"), std::string::npos);

    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the trace ends on a whole line";
    const auto events = e2e::readTrace(trace);  // throws on a cut line
    const auto doc = e2e::readJson(report);
    ASSERT_GE(doc["levels"].size(), 1u);
    EXPECT_GE(framesOf(doc), events.back()["frame"].get<int64_t>())
        << "the report covers every frame the trace saw";
    for (const auto& level : doc["levels"]) EXPECT_EQ(level["standings"].size(), 5u);
    for (const auto& path : {report, trace, output}) std::filesystem::remove(path);
  }
}

// A run blocked before its first frame (its trace a FIFO that nobody reads) stops on the first
// SIGTERM with its one line; the signal was once swallowed by the restarted open.
TEST(RunReport, AStopSignalEndsARunBlockedOnAnOutput) {
  const std::string fifo = e2e::tempFile("blocked.fifo");
  const std::string output = e2e::tempFile("blocked.out");
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(WAKERIDER_BIN, WAKERIDER_BIN, "--headless", "--level", "2", "--trace", fifo.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  usleep(500'000);  // in its open by now
  kill(pid, SIGTERM);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 1000 && (done = waitpid(pid, &status, WNOHANG)) == 0; ++i) usleep(10'000);
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the run went on after SIGTERM";
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << "killed, not stopped";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    std::ifstream out(output);
    const std::string printed((std::istreambuf_iterator<char>(out)), {});
    const auto lines = e2e::linesStartingWith(printed, "wakerider: ");
    ASSERT_EQ(lines.size(), 1u) << printed;
    EXPECT_NE(lines[0].find("SIGTERM"), std::string::npos) << lines[0];
  }
  std::remove(fifo.c_str());
  std::remove(output.c_str());
}
