// --quality: the three names exactly as written, anything else one line naming them, and a
// default that follows the machine's cores.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"

namespace {

// exitCode starts at -1, a code none of these tests expects, so a check for 2 passes only if the
// parser has written the code itself.
struct Parsed {
  bool run = false;
  int exitCode = -1;
  std::string err;
  app::Options options;
};

Parsed parse(std::vector<const char*> args) {
  // The parser takes a full argument list, so the program name goes in first and the cases list
  // only what follows it.
  args.insert(args.begin(), "wakerider");
  Parsed p;
  std::ostringstream out, err;
  p.run = app::parseOptions(int(args.size()), args.data(), p.options, p.exitCode, out, err);
  p.err = err.str();
  return p;
}

TEST(QualityOption, TakesTheThreeNamesAsWrittenAndNothingElse) {
  struct Case {
    std::vector<const char*> args;
    const char* quality;  // nullptr: refused
  };
  const Case cases[] = {
      {{"--quality", "Low"}, "Low"},
      {{"--quality", "Medium"}, "Medium"},
      {{"--quality=High"}, "High"},
      {{"--headless", "--quality", "Low", "--level", "2"}, "Low"},  // headless takes it too
      {{"--quality", "low"}, nullptr},
      {{"--quality", "HIGH"}, nullptr},
      {{"--quality", "Ultra"}, nullptr},
      {{"--quality", " Low"}, nullptr},
      {{"--quality", "1"}, nullptr},
      {{"--quality", ""}, nullptr},
      {{"--quality="}, nullptr},
      {{"--quality"}, nullptr},
      {{"--quality", "--headless"}, nullptr},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const Parsed p = parse(c.args);
    // A null name marks a refusal: the parser must then return false, set code 2 and explain
    // itself on the error stream.
    if (c.quality) {
      EXPECT_TRUE(p.run) << p.err;
      EXPECT_EQ(p.options.quality, c.quality);
    } else {
      EXPECT_FALSE(p.run);
      EXPECT_EQ(p.exitCode, 2);
      EXPECT_NE(p.err.find("--quality"), std::string::npos) << p.err;
      EXPECT_NE(p.err.find("expected Low, Medium or High"), std::string::npos) << p.err;
      // The first line break must also be the last character, which makes the message exactly one
      // line. An empty message would pass as well, since npos equals 0 - 1, but the two searches
      // above have already ruled that out.
      EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "one line";
    }
  }
}

TEST(QualityOption, DefaultsToMediumUpToFourCoresAndHighAbove) {
  // Zero is included because hardware_concurrency() may return it when the number of cores is
  // unknown. The step lies between 4 and 5.
  const std::pair<unsigned, const char*> cases[] = {
      {0, "Medium"}, {1, "Medium"}, {2, "Medium"}, {4, "Medium"}, {5, "High"}, {64, "High"}};
  for (const auto& [cores, expected] : cases) EXPECT_EQ(app::defaultQuality(cores), expected) << cores;

  const Parsed p = parse({"--headless"});
  ASSERT_TRUE(p.run);
  // The expected name is worked out from the same core count, so this holds on whichever machine
  // runs it.
  EXPECT_EQ(p.options.quality, app::defaultQuality(std::thread::hardware_concurrency()));
}

TEST(QualityOption, HelpNamesIt) {
  std::vector<const char*> args{"wakerider", "--help"};
  app::Options options;
  int code = -1;
  std::ostringstream out, err;
  // Help returns false just as a refusal does. What differs is the code, 0 instead of 2, and the
  // stream: the text goes to out.
  EXPECT_FALSE(app::parseOptions(int(args.size()), args.data(), options, code, out, err));
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.str().find("--quality"), std::string::npos);
  EXPECT_NE(out.str().find("Low, Medium or High"), std::string::npos);
}

}  // namespace
