// libFuzzer target: replay files, read from a real file as the game reads them. Whatever the
// bytes, the reader gives one printable line naming the file, or a replay within its limits
// that the writer encodes and the reader takes back unchanged.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/replay/ReplayFile.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
  if (!ok) std::abort();
}

// A folder of this process's own, in memory where the machine has it.
const fs::path& folder() {
  static const fs::path dir = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("wr_fuzz_replay_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path file = folder() / "race.wrreplay";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));

  content::Replay replay;
  std::string error;
  if (!content::readReplay(file, replay, error)) {
    check(error.rfind(file.string() + " ", 0) == 0);
    for (unsigned char c : error) check(c >= 0x20 && c != 0x7f);
    return 0;
  }
  check(!replay.frames.empty() && replay.frames.size() <= content::Replay::kMaxFrames);
  check(replay.level >= 2);
  for (const content::ReplayFrame& f : replay.frames) {
    check(std::isfinite(f.frameSeconds) && f.frameSeconds >= 0.0f && f.frameSeconds <= 1.0f);
    check(f.steering >= -1.0f && f.steering <= 1.0f);
  }
  // Written again and read back, it is the same replay, and it encodes to the same bytes.
  const std::string bytes = content::encodeReplay(replay);
  content::Replay back;
  check(content::decodeReplay(bytes, "again", back, error));
  check(back == replay);
  check(content::encodeReplay(back) == bytes);
  return 0;
}
