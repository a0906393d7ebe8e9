// wr_gen_manpage <out.6> <date>: writes the manual page from the command line's own help.
// Runs at build time; `date` (YYYY-MM-DD) is the release's, so a build is reproducible.
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ManPage.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: wr_gen_manpage <out.6> <date>\n";
    return 2;
  }
  const char* const args[] = {"wakerider", "--help"};
  app::Options options;
  int exitCode = 0;
  std::ostringstream help, err;
  app::parseOptions(2, args, options, exitCode, help, err);
  if (exitCode != 0 || app::helpOptions(help.str()).empty()) {
    std::cerr << "wr_gen_manpage: the command line gave no option list\n" << err.str();
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << app::manPage(help.str(), WAKERIDER_VERSION, argv[2]);
  out.close();
  if (!out) {
    std::cerr << "wr_gen_manpage: " << argv[1] << ": cannot write the file\n";
    return 1;
  }
  return 0;
}
