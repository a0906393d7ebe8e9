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
// `timeoutSeconds` > 0: a run still going then is sent SIGTERM, with exit code 124, and killed
// 5 s later if that did not stop it.
inline Run runGame(const std::string& args, const std::string& environment = {},
                   int timeoutSeconds = 0) {
  Run run;
  const std::string command =
      environment + (environment.empty() ? "" : " ") +
      (timeoutSeconds > 0 ? "timeout -k 5 " + std::to_string(timeoutSeconds) + " "
                          : std::string()) +
      WAKERIDER_BIN + " " + args + " 2>&1";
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

// The lines of the output that start with `prefix`.
inline std::vector<std::string> linesStartingWith(const std::string& output,
                                                  const std::string& prefix) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    if (output.compare(start, prefix.size(), prefix) == 0)
      out.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

inline nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);  // throws on a missing or broken document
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
