// Reading and replacing a player's small files: what stands at a path decides at once whether
// it is read (never waiting on a FIFO, never reading past a cap), and a replacement is whole
// or leaves nothing behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/WholeFile.h"

namespace fs = std::filesystem;
using engine::files::ReadResult;

namespace {

// Gives each test a folder named after the process and the test, so runs side by side do not share
// files. It is emptied before use as well as after, since an aborted run may have left one behind.
class Folder : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("wr_whole_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const fs::path& file, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on the
    // file before anyone reads it.
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(Folder, ReadsOnlyARegularFileWithinItsCap) {
  struct Case {
    const char* name;
    // Puts something at the path to be read. A std::function, because some cases capture the
    // fixture to write files.
    std::function<void(const fs::path&)> make;
    ReadResult result;
    const char* why;       // in the reason for a refusal
    // The last case reads "plain/f", where "plain" is a file. Opening that fails differently from
    // a name that is not there, so it counts as Refused and not Missing.
    const char* at = "f";  // the path read, in the test's folder
  };
  const Case cases[] = {
      {"a file at the cap", [this](const fs::path& f) { write(f, std::string(64, 'x')); },
       ReadResult::Read, ""},
      {"a link to one",
       [this](const fs::path& f) {
         write(dir_ / "target", "x");
         fs::create_symlink(dir_ / "target", f);
       },
       ReadResult::Read, ""},
      {"an empty file", [this](const fs::path& f) { write(f, ""); }, ReadResult::Read, ""},
      {"nothing", [](const fs::path&) {}, ReadResult::Missing, ""},
      {"a dangling link", [](const fs::path& f) { fs::create_symlink("/nonexistent/x", f); },
       ReadResult::Missing, ""},
      {"one byte past the cap", [this](const fs::path& f) { write(f, std::string(65, 'x')); },
       ReadResult::TooLarge, ""},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, ReadResult::Refused,
       "is a folder"},
      {"a FIFO nobody writes to", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       ReadResult::Refused, "FIFO"},
      {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       ReadResult::Refused, "device"},
      {"a file under a file", [this](const fs::path&) { write(dir_ / "plain", "x"); },
       ReadResult::Refused, "cannot be opened", "plain/f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / c.at;
    // Emptied for each case, since most of them create "f" anew and making a link, folder or FIFO
    // fails where something already stands.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(file);
    // Starts with old content, so a read has to replace it rather than append, and any other
    // result has to clear it.
    std::string bytes = "stale", why;
    // The cap is 64 bytes and inclusive: 64 are read, 65 are too large.
    EXPECT_EQ(engine::files::readWhole(file, 64, bytes, why), c.result) << why;
    if (c.result == ReadResult::Read) {
      // Read again with a plain stream, which follows links too, as the reference for the content.
      std::ifstream in(file, std::ios::binary);
      EXPECT_EQ(bytes, std::string(std::istreambuf_iterator<char>(in), {}));
    } else {
      EXPECT_EQ(bytes, "") << "nothing of a file that is not read";
    }
    if (c.result == ReadResult::Refused) {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

TEST_F(Folder, AReplacementIsWholeAndAFailedOneLeavesNothingBehind) {
  const fs::path file = dir_ / "settings.json";
  std::string why;
  ASSERT_TRUE(engine::files::replaceWhole(file, "first", why)) << why;
  // The second text goes over an existing file, so this covers replacing and not just creating.
  ASSERT_TRUE(engine::files::replaceWhole(file, "second, longer", why)) << why;
  std::string bytes;
  ASSERT_EQ(engine::files::readWhole(file, 1024, bytes, why), ReadResult::Read);
  EXPECT_EQ(bytes, "second, longer");

  // A folder where the file should be: the rename fails, and its temporary file goes too.
  const fs::path taken = dir_ / "taken";
  fs::create_directories(taken / "inside");
  EXPECT_FALSE(engine::files::replaceWhole(taken, "x", why));
  EXPECT_FALSE(why.empty());
  int entries = 0;
  // Lists one level only, so "inside" is not counted. A temporary file left beside the target
  // would make it 3.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2) << "settings.json and the folder only";
  // No folder to write in at all.
  EXPECT_FALSE(engine::files::replaceWhole(dir_ / "none" / "f", "x", why));
  // The missing parent folder is not made on the way; the reason names the step that failed.
  EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
}

}  // namespace
