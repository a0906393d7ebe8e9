#pragma once
// Reading exported videos back in tests, as a player would check a clip: a shell command's
// output (ffprobe, ffmpeg) and the decoded pictures' hashes, one per frame.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

// What a shell command prints on its standard output.
inline std::string outputOf(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

// The MD5 of each decoded picture of `video`, in order.
inline std::vector<std::string> frameHashes(const std::string& video) {
  std::vector<std::string> hashes;
  const std::string out = outputOf("ffmpeg -v error -i '" + video + "' -map 0:v -f framemd5 -");
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    if (!line.empty() && line[0] != '#') hashes.push_back(line.substr(line.rfind(',') + 1));
    start = end + 1;
  }
  return hashes;
}

}  // namespace test_support
