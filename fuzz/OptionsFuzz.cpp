// libFuzzer target: the game's command line. The input is the argument list, one argument
// per NUL-separated piece. Whatever it holds, parsing ends in one of three ways: the help on
// stdout (exit 0), one line on stderr (exit 2), or options within their documented limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Holds for options that parseOptions accepted: ranges first, then the rules between options that
// must agree or exclude each other.
void checkOptions(const app::Options& o) {
  check(o.level >= 0);
  // An unset frame count is allowed, and the test for it comes first because an empty optional
  // must not be dereferenced.
  check(!o.frames || (*o.frames >= 1 && *o.frames <= app::Options::kMaxFrames));
  check(o.levels >= 1 && o.levels <= app::Options::kMaxLevels);
  check(o.width >= 1 && o.width <= app::Options::kMaxWindowSide);
  check(o.height >= 1 && o.height <= app::Options::kMaxWindowSide);
  for (double at : o.atTimes) check(std::isfinite(at) && at >= 0.0);
  check(o.atTimes.empty() || o.screenshotAt == o.atTimes.front());
  check(o.autopilot.empty() || o.autopilot == "good" || o.autopilot == "poor" ||
        o.autopilot == "random");
  check(o.levels == 1 || !o.autopilot.empty());
  check(!o.headless || (o.screenshotPath.empty() && !o.fullscreen));
  check(o.audioOutPath.empty() || !o.mute);
  // Times exist exactly when a screenshot or a UI dump was asked for; either one without the other
  // fails.
  check(o.atTimes.empty() == (o.screenshotPath.empty() && o.uiDumpPath.empty()));
  const std::string* outputs[] = {&o.tracePath, &o.audioOutPath, &o.screenshotPath, &o.uiDumpPath,
                                  &o.reportPath};
  // Compares each pair once. Unset outputs may share the empty path, but two set outputs may not
  // name the same file, or one would overwrite the other.
  for (size_t i = 0; i < std::size(outputs); ++i)
    for (size_t j = i + 1; j < std::size(outputs); ++j)
      check(outputs[i]->empty() || *outputs[i] != *outputs[j]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::vector<std::string> args{"wakerider"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  // The last piece has no NUL after it, so it is added here: "a", NUL, "b" gives two arguments,
  // and "a", NUL gives "a" and an empty one. Empty input leaves just the program name.
  if (size > 0) args.push_back(current);
  if (args.size() > 64) return 0;
  std::vector<const char*> argv;
  // These pointers refer to the strings inside args, so args must not change until parsing is
  // done.
  for (const std::string& a : args) argv.push_back(a.c_str());
  // Ends the array with a null pointer as main's argv does; the count passed below leaves it out.
  argv.push_back(nullptr);

  app::Options options;
  // Neither accepted exit code, so a refusal that forgets to set it fails the check for 2.
  int exitCode = -1;
  std::ostringstream out, err;
  const bool run =
      app::parseOptions(static_cast<int>(args.size()), argv.data(), options, exitCode, out, err);
  if (run) {
    check(out.str().empty() && err.str().empty());
    checkOptions(options);
    return 0;
  }
  if (exitCode == 0) {
    check(!out.str().empty() && err.str().empty());  // --help
    return 0;
  }
  check(exitCode == 2 && out.str().empty());
  const std::string line = err.str();
  // This must come before the newline check: for an empty string find gives npos, which equals
  // size() - 1 after wrap-around and would pass.
  check(line.rfind("wakerider: ", 0) == 0);
  check(line.find('\n') == line.size() - 1);  // exactly one line
  for (unsigned char c : line.substr(0, line.size() - 1)) check(c >= 0x20 && c != 0x7f);
  return 0;
}
