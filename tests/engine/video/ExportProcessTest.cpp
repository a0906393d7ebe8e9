// An export run as a child: its progress lines, its last line when it fails, and cancel. A
// small shell script stands in for the game.
#include "engine/video/ExportProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace engine::video {
namespace {

using State = ExportProcess::State;

State untilOver(ExportProcess& job) {
  for (int i = 0; i < 2000 && job.poll() == State::Running; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return job.state();
}

ExportProcess::State run(ExportProcess& job, const std::string& script) {
  std::string error;
  EXPECT_TRUE(job.start({"/bin/sh", "-c", script}, &error)) << error;
  return untilOver(job);
}

TEST(ExportProcess, HowTheChildEndsIsHowTheExportEnds) {
  struct Case {
    const char* what;
    const char* script;
    State state;
    const char* failure;
  };
  const Case cases[] = {
      {"a whole file", "echo 'frames 5 10 2.50 2.0' >&3; echo 'frames 10 10 3.00 0.0' >&3",
       State::Finished, ""},
      {"its one line", "echo 'video 3/10 frames' >&2; echo 'wakerider: cannot write X (No space)' >&2;"
                       " exit 1",
       State::Failed, "cannot write X (No space)"},
      {"no line", "exit 3", State::Failed, "the export stopped with exit code 3"},
      {"killed", "kill -KILL $$", State::Failed, "the export stopped: Killed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExportProcess job;
    EXPECT_EQ(run(job, c.script), c.state);
    EXPECT_EQ(job.failure(), c.failure);
    if (c.state != State::Finished) continue;
    EXPECT_EQ(job.progress().framesDone, 10) << "the newest line";
    EXPECT_EQ(job.progress().framesTotal, 10);
    EXPECT_DOUBLE_EQ(job.progress().framesPerSecond, 3.0);
  }
}

// Progress is read while the child works, a line at a time, and never blocks the caller.
TEST(ExportProcess, ProgressArrivesWhileTheChildRunsAndCancelEndsIt) {
  ExportProcess job;
  std::string error;
  ASSERT_TRUE(job.start({"/bin/sh", "-c",
                         "printf 'frames 1 100 1.0 99.0\\nframes 2 1' >&3; sleep 0.2;"
                         "printf '00 1.0 98.0\\n' >&3; exec sleep 30"},
                        &error))
      << error;
  for (int i = 0; i < 2000 && job.progress().framesDone < 2; ++i) {
    ASSERT_EQ(job.poll(), State::Running);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(job.progress().framesDone, 2) << "a line split between writes is read whole";
  EXPECT_EQ(job.progress().framesTotal, 100);
  const auto asked = std::chrono::steady_clock::now();
  job.cancel();
  EXPECT_EQ(untilOver(job), State::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
}

// A pipe the caller has open (its own output, read by whoever started the game) is not held
// open by the export: its reader sees the end when the game closes it, not when the export
// ends.
TEST(ExportProcess, TheChildKeepsNoneOfTheCallersFilesOpen) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);  // inherited, as a plain open() or pipe() of the game's would be
  ExportProcess job;
  std::string error;
  ASSERT_TRUE(job.start({"/bin/sh", "-c", "exec sleep 30"}, &error)) << error;
  ::close(ends[1]);
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  char byte;
  EXPECT_EQ(::read(ends[0], &byte, 1), 0) << "the reader sees the end at once";
  ::close(ends[0]);
  job.cancel();
  EXPECT_EQ(untilOver(job), State::Cancelled);
}

TEST(ExportProcess, AProgramThatIsNotThereDoesNotStart) {
  ExportProcess job;
  std::string error;
  EXPECT_FALSE(job.start({"/nonexistent/wakerider", "--video", "x.mp4"}, &error));
  EXPECT_EQ(error.find("/nonexistent/wakerider: "), 0u) << error;
  EXPECT_EQ(job.state(), State::Idle);
}

}  // namespace
}  // namespace engine::video
