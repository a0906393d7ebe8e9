/*
 * Turns the game's --help text into a roff manual page. manPage prints the heading and the fixed
 * sections, and between them the entries that helpOptions cuts out of the help. Words taken from
 * the help and the version pass through roff for escaping, while kDescription and kTail are
 * finished roff and are copied as they stand. No state is kept between calls.
 */
#include "app/ManPage.h"

#include <sstream>

namespace app {
namespace {

// Cuts spaces only, at both ends. Text of nothing but spaces must return early, since substr would
// throw on npos as a start. For "  ab " a is 2 and the last kept index 3, so 2 characters remain.
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Text made safe for roff: backslashes and hyphens escaped (so "--level" stays two hyphens
// when a pager or search looks for it), a line never starting with a control character.
std::string roff(const std::string& text) {
  std::string out;
  // One pass over the source characters, so a backslash added here is not escaped a second time.
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // roff reads a dot or apostrophe at the start of a line as a request. The zero-width \& in front
  // turns ".wav" into plain text. Only the first character is looked at, so the text has to be a
  // single line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// Written in roff already: hyphens of flags are escaped by hand and requests such as .PP must
// start a line. The closing newline matters, because manPage appends .SH OPTIONS straight after
// it.
const char* const kDescription =
    "A single-player 3D jet-ski race on a bright tropical sea. The craft moves on its own; the\n"
    "player steers it around the course against four computer racers, with the keyboard (A\n"
    "and D or the arrows), a gamepad's left stick, or the on-screen joystick (mouse or touch).\n"
    "Two laps; a finish in the top three wins and leads to the next course.\n"
    ".PP\n"
    "With \\fB\\-\\-headless\\fR the game opens no window and no sound device and plays as fast\n"
    "as the processor allows, for simulations, tests and benchmarks; with \\fB\\-\\-autopilot\\fR\n"
    "a pilot steers.\n";

const char* const kTail =
    ".SH EXIT STATUS\n"
    "0 when the run ends normally; 1 when a level file or a replay cannot be loaded, an output\n"
    "file cannot be written in full, or no display or OpenGL 3.3 context is available; 2 for a\n"
    "bad flag or value (one line says which); 130 or 143 when SIGINT or SIGTERM ended the run.\n"
    ".SH ENVIRONMENT\n"
    ".TP\n"
    ".B WAKERIDER_ASSETS\n"
    "the folder of the game's data (courses, sounds, textures) for a game run from its build\n"
    "tree; an installed game always reads its own data.\n"
    ".TP\n"
    ".B XDG_CONFIG_HOME\n"
    "where the settings and best times are kept (default \\fI~/.config\\fR).\n"
    ".TP\n"
    ".B XDG_DATA_HOME\n"
    "where the replays of the races played are kept (default \\fI~/.local/share\\fR).\n"
    ".TP\n"
    ".B SDL_VIDEODRIVER\n"
    "\\fBoffscreen\\fR renders without a visible window (for \\fB\\-\\-screenshot\\fR).\n"
    ".SH FILES\n"
    ".TP\n"
    ".I $XDG_CONFIG_HOME/wakerider/settings.json\n"
    "the player's settings: volumes, graphics quality, fullscreen, joystick side, steering\n"
    "sensitivity and HUD size.\n"
    ".TP\n"
    ".I $XDG_CONFIG_HOME/wakerider/best-times.json\n"
    "the best race time of each course.\n"
    ".TP\n"
    ".I $XDG_DATA_HOME/wakerider/replays/\n"
    "replays of the races played in a window: the latest 20 (\\fIrace\\-*.wrreplay\\fR) and\n"
    "the best race of each course (\\fIbest\\-*.wrreplay\\fR), for \\fB\\-\\-replay\\fR and\n"
    "\\fB\\-\\-ghost\\fR.\n"
    ".TP\n"
    ".I /usr/share/games/wakerider/\n"
    "the courses, sounds and textures (\\fIshare/wakerider/\\fR beside \\fIbin/\\fR in an\n"
    "install from source; the game finds the folder from its own executable). A player\n"
    "may replace a sound (a FLAC, Ogg Vorbis or WAV file of the clip's name) or the caustic\n"
    "texture.\n";

}  // namespace

// Walks the help line by line: everything before "Options:" is skipped, and the first blank line
// after it ends the list. Without that heading the result is empty, which wr_gen_manpage treats as
// an error.
std::vector<HelpOption> helpOptions(const std::string& help) {
  std::vector<HelpOption> options;
  std::istringstream in(help);
  std::string line;
  bool inList = false;
  while (std::getline(in, line)) {
    if (line == "Options:") {
      inList = true;
      continue;
    }
    if (!inList) continue;
    if (trimmed(line).empty()) break;
    if (line.rfind("  -", 0) == 0) {
      // The name column ends at the first run of two spaces, or at the end of the line.
      const size_t start = 2;
      // In "  --level N   build index" the gap is found at 11, so the column is "--level N", split
      // at its first space into the name "--level" and the argument "N". With no gap the whole
      // rest of the line is the column and the text stays empty until a following line fills it.
      size_t gap = line.find("  ", start);
      const std::string column = line.substr(start, gap == std::string::npos ? gap : gap - start);
      HelpOption o;
      const size_t space = column.find(' ');
      o.names = column.substr(0, space);
      if (space != std::string::npos) o.arguments = trimmed(column.substr(space + 1));
      if (gap != std::string::npos) o.text = trimmed(line.substr(gap));
      options.push_back(o);
    } else if (!options.empty()) {
      // A line that does not start an option continues the latest one. The separating space is
      // added only when there is text already, so a description that begins on its own line gets
      // no leading space.
      std::string& text = options.back().text;
      text += (text.empty() ? "" : " ") + trimmed(line);
    }
  }
  return options;
}

std::string manPage(const std::string& help, const std::string& version, const std::string& date) {
  std::ostringstream out;
  out << ".TH WAKERIDER 6 \"" << date << "\" \"wakerider " << roff(version) << "\" \"Games\"\n"
      << ".SH NAME\n"
      << "wakerider \\- 3D jet\\-ski racing game on a tropical sea\n"
      << ".SH SYNOPSIS\n"
      << ".B wakerider\n"
      << "[\\fIOPTIONS\\fR]\n"
      << ".SH DESCRIPTION\n"
      << kDescription << ".SH OPTIONS\n";
  for (const HelpOption& o : helpOptions(help)) {
    // "-h,--help": each name in bold, a comma between.
    out << ".TP\n";
    // "-h,--help" is split at the comma and comes out as two bold names with ", " between them.
    std::istringstream names(o.names);
    std::string name;
    for (bool first = true; std::getline(names, name, ','); first = false)
      out << (first ? "" : ", ") << "\\fB" << roff(name) << "\\fR";
    if (!o.arguments.empty()) out << " \\fI" << roff(o.arguments) << "\\fR";
    out << "\n" << roff(o.text) << "\n";
  }
  out << kTail;
  return out.str();
}

}  // namespace app
