// The game as `cmake --install` lays it out: a tree moved elsewhere still plays, reads only
// its own files, and carries what the desktop needs (validated by the desktop's own tools,
// which scripts/setup installs) and a manual page naming every flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/ManPage.h"
#include "tests/e2e/RunGame.h"

namespace {

namespace fs = std::filesystem;

e2e::Run runCommand(const std::string& command) {
  e2e::Run run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kAppId = WR_APP_ID;

// One install for the suite, moved from where it was installed: nothing in it may depend on
// the prefix it was installed to.
class InstalledTree : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::path(e2e::tempFile("install"));
    fs::remove_all(root_);
    const fs::path staged = root_ / "staged";
    install_ = runCommand(std::string("\"") + WR_CMAKE + "\" --install \"" + WR_BINARY_DIR +
                          "\" --prefix \"" + staged.string() + "\"");
    fs::create_directories(root_ / "elsewhere");
    std::error_code ec;
    fs::rename(staged, tree(), ec);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  void SetUp() override { ASSERT_EQ(install_.exitCode, 0) << install_.output; }

  static fs::path tree() { return root_ / "elsewhere" / "wakerider"; }
  static fs::path game() { return tree() / "bin" / "wakerider"; }

  static inline fs::path root_;
  static inline e2e::Run install_;
};

TEST_F(InstalledTree, HoldsTheGameItsDataAndItsDesktopFiles) {
  for (const std::string& file : std::initializer_list<std::string>{
           "bin/wakerider", "share/wakerider/levels/level1.json",
           "share/wakerider/levels/level3.json", "share/wakerider/audio/music_level.wav",
           "share/wakerider/textures/caustics.png", "share/man/man6/wakerider.6",
           "share/applications/" + kAppId + ".desktop",
           "share/metainfo/" + kAppId + ".metainfo.xml"})
    EXPECT_TRUE(fs::is_regular_file(tree() / file)) << file;
  // Icons in the theme's sizes, each a PNG of its own size.
  int icons = 0;
  for (const auto& entry : fs::directory_iterator(tree() / "share/icons/hicolor")) {
    const fs::path png = entry.path() / "apps" / (kAppId + ".png");
    ASSERT_TRUE(fs::is_regular_file(png)) << png;
    const std::string bytes = readFile(png);
    ASSERT_GE(bytes.size(), 24u);
    ASSERT_EQ(bytes.substr(1, 3), "PNG");
    const auto be32 = [&](size_t at) {
      return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
             (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    const std::string side = std::to_string(be32(16));
    EXPECT_EQ(entry.path().filename().string(), side + "x" + side);
    EXPECT_EQ(be32(16), be32(20));
    ++icons;
  }
  EXPECT_GE(icons, 2);
  const auto version = runCommand("\"" + game().string() + "\" --version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("wakerider ") + WR_PROJECT_VERSION + "\n");
}

// Run from / with the developer's asset folder in the environment: the installed game still
// reads its own copy, and the file trace shows no path into the build or source tree.
TEST_F(InstalledTree, MovedTreePlaysARaceReadingNothingOfTheBuildOrSourceTree) {
  const fs::path files = root_ / "files.txt";
  const fs::path config = root_ / "config";
  const auto run =
      runCommand("cd / && ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME=\"" + config.string() +
                 "\" WAKERIDER_ASSETS=\"" + WR_BINARY_DIR +
                 "/assets\" strace -f -qq -e trace=file,openat -o \"" + files.string() + "\" \"" +
                 game().string() + "\" --headless --level 2 --autopilot --frames 600");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Standings"), std::string::npos) << run.output;
  const std::string opened = readFile(files);
  ASSERT_NE(opened.find((tree() / "share/wakerider/levels/level1.json").string()),
            std::string::npos)
      << "the file trace does not show the level being read:\n"
      << opened.substr(0, 2000);
  std::istringstream lines(opened);
  std::string line;
  for (const std::string& tree : {std::string(WR_SOURCE_DIR), std::string(WR_BINARY_DIR)})
    for (lines.clear(), lines.seekg(0); std::getline(lines, line);)
      EXPECT_EQ(line.find(tree), std::string::npos) << line;
}

// A video needs FFmpeg's encoders, which the game opens from its own tree only when asked:
// the moved tree finds them, and a headless race never loads them.
TEST_F(InstalledTree, MovedTreeMakesAVideoWithItsOwnEncodersAndARaceLoadsNone) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "a video export renders: it needs a display";
  const fs::path files = root_ / "video-files.txt";
  const fs::path video = root_ / "check.mp4";
  const auto run = runCommand(
      "cd / && ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME=\"" +
      (root_ / "config").string() + "\" strace -f -qq -e trace=openat -o \"" + files.string() +
      "\" \"" + game().string() +
      "\" --level 2 --autopilot --frames 30 --width 320 --height 180 --video \"" +
      video.string() + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_GT(fs::file_size(video), 0u);
  const std::string opened = readFile(files);
  EXPECT_NE(opened.find(tree().string()), std::string::npos);
  EXPECT_NE(opened.find("libwakerider-video-codec.so"), std::string::npos) << opened.substr(0, 2000);
  EXPECT_EQ(opened.find(WR_BINARY_DIR), std::string::npos) << "the build tree's module";

  const fs::path raceFiles = root_ / "race-files.txt";
  const auto race = runCommand("cd / && ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME=\"" +
                               (root_ / "config").string() + "\" strace -f -qq -e trace=openat -o \"" +
                               raceFiles.string() + "\" \"" + game().string() +
                               "\" --headless --level 2 --autopilot --frames 60");
  ASSERT_EQ(race.exitCode, 0) << race.output;
  const std::string raceOpened = readFile(raceFiles);
  for (const char* library : {"libwakerider-video-codec", "libavcodec", "libavformat"})
    EXPECT_EQ(raceOpened.find(library), std::string::npos) << library;
}

TEST_F(InstalledTree, DesktopEntryAndMetainfoPassTheirValidators) {
  const fs::path desktop = tree() / "share/applications" / (kAppId + ".desktop");
  const fs::path metainfo = tree() / "share/metainfo" / (kAppId + ".metainfo.xml");
  const auto entry = runCommand("desktop-file-validate \"" + desktop.string() + "\"");
  EXPECT_EQ(entry.exitCode, 0) << entry.output;
  EXPECT_EQ(entry.output, "");
  // Pedantic: not even a hint may be left.
  const auto meta = runCommand("appstreamcli validate --no-net --pedantic --no-color \"" +
                               metainfo.string() + "\"");
  EXPECT_EQ(meta.exitCode, 0) << meta.output;
  EXPECT_EQ(meta.output.find(':'), std::string::npos) << meta.output;

  // The three name one another: the entry's icon is installed, the metainfo launches the
  // entry, and its newest release is the game's version.
  const std::string text = readFile(desktop);
  EXPECT_NE(text.find("\nIcon=" + kAppId + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=wakerider\n"), std::string::npos) << text;
  const size_t categories = text.find("\nCategories=");
  ASSERT_NE(categories, std::string::npos) << text;
  const std::string list =
      ";" + text.substr(categories + 12, text.find('\n', categories + 1) - categories - 12);
  EXPECT_NE(list.find(";Game;"), std::string::npos) << list;
  const std::string xml = readFile(metainfo);
  EXPECT_NE(xml.find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"),
            std::string::npos);
  EXPECT_NE(xml.find(std::string("<release version=\"") + WR_PROJECT_VERSION + "\""),
            std::string::npos)
      << xml;
}

TEST_F(InstalledTree, ManualPageNamesEveryFlagOfTheHelp) {
  const auto help = runCommand("\"" + game().string() + "\" --help");
  ASSERT_EQ(help.exitCode, 0);
  const std::string page = readFile(tree() / "share/man/man6/wakerider.6");
  ASSERT_EQ(page.rfind(".TH WAKERIDER 6 ", 0), 0u) << page.substr(0, 200);
  // Every long flag the help lists, in bold at the head of an entry.
  std::set<std::string> flags;
  std::istringstream lines(help.output);
  for (std::string line; std::getline(lines, line);) {
    // "  --level N   ..." or "  -h,--help   ...": the long name up to the first space.
    if (line.rfind("  -", 0) != 0) continue;
    const size_t start = line.find("--");
    if (start == std::string::npos) continue;
    flags.insert(line.substr(start, line.find(' ', start) - start));
  }
  EXPECT_GE(flags.size(), 20u) << help.output;
  // The names at the head of each entry (the line after .TP).
  std::string heads;
  for (size_t at = page.find(".TP\n"); at != std::string::npos; at = page.find(".TP\n", at + 1))
    heads += page.substr(at + 4, page.find('\n', at + 4) - at - 4) + "\n";
  for (const std::string& f : flags) {
    std::string roff;
    for (char c : f) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(heads.find("\\fB" + roff + "\\fR"), std::string::npos) << f << "\n" << heads;
  }
  // Rendered by man without a warning.
  const auto shown = runCommand("MANWIDTH=80 man --warnings -l \"" +
                                (tree() / "share/man/man6/wakerider.6").string() + "\" >/dev/null");
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.output, "");
}

// CLI11 pushes a description to the next line when the name column is full, and a long
// description may run over several lines: both stay with their option.
TEST(ManPage, HelpOptionsKeepPushedDownAndContinuedDescriptions) {
  const std::string help =
      "Game\nUsage: wakerider [OPTIONS]\n\nOptions:\n"
      "  -h,--help                   Print this help message and exit\n"
      "  --a-very-long-option-name-here VALUE ...\n"
      "                              pushed down\n"
      "  --frames N                  first line\n"
      "                              second line\n"
      "  --mute                      \n"
      "\nTrailing text that is not an option\n";
  const auto options = app::helpOptions(help);
  ASSERT_EQ(options.size(), 4u);
  EXPECT_EQ(options[0].names, "-h,--help");
  EXPECT_EQ(options[1].names, "--a-very-long-option-name-here");
  EXPECT_EQ(options[1].arguments, "VALUE ...");
  EXPECT_EQ(options[1].text, "pushed down");
  EXPECT_EQ(options[2].text, "first line second line");
  EXPECT_EQ(options[3].names, "--mute");
  EXPECT_EQ(options[3].text, "");
  // roff: hyphens escaped, a description starting with a dot kept from being a request.
  const std::string page = app::manPage(
      "Options:\n  --dot X                     .starts with a dot\n", "1.2", "2027-01-02");
  EXPECT_NE(page.find(".TP\n\\fB\\-\\-dot\\fR \\fIX\\fR\n\\&.starts with a dot\n"),
            std::string::npos)
      << page;
}

}  // namespace
