#pragma once
// The manual page (section 6), written from the command line's own --help text so it names
// every flag the game takes, with the same words, and cannot drift from it.
#include <string>
#include <vector>

namespace app {

// One entry of the help's option list: "--level N   build index..." gives {"--level", "N", ...}.
struct HelpOption {
  std::string names;      // "--level", or "-h,--help"
  std::string arguments;  // "N", "SECONDS ...", or empty for a switch
  std::string text;
};

// The options listed under "Options:" in CLI11's help text; a description the help put on the
// following lines (a long name pushes it down) is joined to its option.
std::vector<HelpOption> helpOptions(const std::string& help);

// The page in roff (man(7) macros). `date`: the release's date, YYYY-MM-DD.
std::string manPage(const std::string& help, const std::string& version, const std::string& date);

}  // namespace app
