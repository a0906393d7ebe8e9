// libFuzzer target: the player's settings and best-time files. The first byte picks the file
// (even: settings.json, odd: best-times.json), the rest is its text, read from a real file as
// the game reads it. Whatever the text, the reader gives the defaults with one printable
// warning line naming the file, or values within their limits that the writer saves and the
// reader takes back unchanged.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/settings/GameSettings.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
  if (!ok) std::abort();
}

// A folder of this process's own, in memory where the machine has it.
const fs::path& folder() {
  static const fs::path dir = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("wr_fuzz_settings_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void checkWarning(const std::string& warning, const fs::path& file) {
  check(warning.rfind(file.string() + " ", 0) == 0);
  for (unsigned char c : warning) check(c >= 0x20 && c != 0x7f);
}

void checkSettings(const content::GameSettings& s) {
  using content::GameSettings;
  check(s.musicVolume >= 0.0f && s.musicVolume <= 1.0f);
  check(s.effectsVolume >= 0.0f && s.effectsVolume <= 1.0f);
  check(s.quality.empty() || s.quality == "Low" || s.quality == "Medium" || s.quality == "High");
  check(s.steeringSensitivity >= GameSettings::kMinSensitivity &&
        s.steeringSensitivity <= GameSettings::kMaxSensitivity);
  check(s.hudScale >= GameSettings::kMinHudScale && s.hudScale <= GameSettings::kMaxHudScale);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool bestTimes = data[0] & 1;
  const fs::path file = folder() / (bestTimes ? "best-times.json" : "settings.json");
  const fs::path again = folder() / "again.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));

  std::string warning, error;
  if (!bestTimes) {
    const content::GameSettings s = content::loadSettings(file, &warning);
    if (!warning.empty()) {
      checkWarning(warning, file);
      check(s == content::GameSettings{});
      return 0;
    }
    checkSettings(s);
    check(content::saveSettings(s, again, &error));
    std::string second;
    check(content::loadSettings(again, &second) == s && second.empty());
    return 0;
  }
  const content::BestTimes times = content::BestTimes::load(file, &warning);
  if (!warning.empty()) {
    checkWarning(warning, file);
    check(times.empty());
    return 0;
  }
  // Every trial read is a race's lap times: 1 to kMaxLaps, above 0 and rising.
  for (const auto& [course, trial] : times.trials()) {
    check(!trial.laps.empty() && trial.laps.size() <= content::BestTimes::kMaxLaps);
    for (size_t i = 0; i < trial.laps.size(); ++i)
      check(std::isfinite(trial.laps[i]) && trial.laps[i] > (i == 0 ? 0.0 : trial.laps[i - 1]));
  }
  // Saved and read back, the times save to the very same text.
  check(times.save(again, &error));
  const std::string first = readAll(again);
  std::string second;
  const content::BestTimes back = content::BestTimes::load(again, &second);
  check(second.empty());
  check(back.save(again, &error));
  check(readAll(again) == first);
  return 0;
}
