#pragma once
// Runs the game binary and collects its exit code and output.
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

struct Run {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// `environment`: assignments put before the command, e.g. "WAKERIDER_ASSETS=/tmp/x".
inline Run runGame(const std::string& args, const std::string& environment = {}) {
  Run run;
  const std::string command =
      environment + (environment.empty() ? "" : " ") + WAKERIDER_BIN + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Unique per test process, so that two test runs on one machine never share a file.
inline std::string tempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("wakerider_e2e_" + std::to_string(getpid()) + "_" + name))
      .string();
}

inline std::vector<nlohmann::json> readTrace(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace e2e
