#include "content/settings/GameSettings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "content/settings/PlayerFolders.h"

namespace content {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The files say what they are, so that a stranger's settings.json is not taken for ours.
constexpr const char* kSettingsFormat = "wakerider-settings";
constexpr const char* kBestTimesFormat = "wakerider-best-times";
constexpr int kVersion = 1;

// Thrown for the first thing wrong in a file, with its JSON path.
struct Bad {
  std::string what;
};

const json& field(const json& object, const char* key) {
  if (!object.contains(key)) throw Bad{std::string("/") + key + " is missing"};
  return object[key];
}

float number(const json& object, const char* key, float lo, float hi) {
  const json& v = field(object, key);
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo ||
      v.get<double>() > hi) {
    std::ostringstream line;
    line << "/" << key << " must be a number from " << lo << " to " << hi;
    throw Bad{line.str()};
  }
  return v.get<float>();
}

bool flag(const json& object, const char* key) {
  const json& v = field(object, key);
  if (!v.is_boolean()) throw Bad{std::string("/") + key + " must be true or false"};
  return v.get<bool>();
}

// The document, or nullopt when there is no file; throws Bad for one that is not ours.
std::optional<json> readDocument(const fs::path& file, const char* format) {
  std::error_code ec;
  if (file.empty() || !fs::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Bad{"cannot be read"};
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) throw Bad{"is not JSON"};
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != format)
    throw Bad{std::string("is not a Wake Rider file (/format should be \"") + format + "\")"};
  if (!doc.contains("version") || doc["version"] != kVersion)
    throw Bad{"/version should be " + std::to_string(kVersion)};
  return doc;
}

// A new file beside the old one, then renamed over it: a crash leaves one or the other whole.
bool writeDocument(const json& doc, const fs::path& file, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + file.string() + ": " + why;
    return false;
  };
  if (file.empty()) return fail("no configuration folder (set XDG_CONFIG_HOME or HOME)");
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return fail(ec.message());
  fs::path fresh = file;
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    out.flush();
    if (!out) {
      out.close();
      fs::remove(fresh, ec);
      return fail("the new file could not be written in full");
    }
  }
  fs::rename(fresh, file, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(fresh, ignored);
    return fail(ec.message());
  }
  return true;
}

void warn(std::string* warning, const fs::path& file, const std::string& what,
          const char* fallback) {
  if (warning) *warning = file.string() + " " + what + ": " + fallback;
}

}  // namespace

fs::path configFolder() {
  return playerFolder(PlayerFolder::Config);
}

fs::path settingsFile() {
  const fs::path folder = configFolder();
  return folder.empty() ? folder : folder / "settings.json";
}

fs::path bestTimesFile() {
  const fs::path folder = configFolder();
  return folder.empty() ? folder : folder / "best-times.json";
}

GameSettings loadSettings(const fs::path& file, std::string* warning) {
  GameSettings s;
  try {
    const std::optional<json> doc = readDocument(file, kSettingsFormat);
    if (!doc) return s;
    GameSettings read;
    read.musicVolume = number(*doc, "musicVolume", 0.0f, 1.0f);
    read.effectsVolume = number(*doc, "effectsVolume", 0.0f, 1.0f);
    const json& quality = field(*doc, "quality");
    if (!quality.is_string() ||
        (quality != "" && quality != "Low" && quality != "Medium" && quality != "High"))
      throw Bad{"/quality must be \"Low\", \"Medium\", \"High\" or \"\""};
    read.quality = quality.get<std::string>();
    read.fullscreen = flag(*doc, "fullscreen");
    const json& side = field(*doc, "joystick");
    if (side != "left" && side != "right") throw Bad{"/joystick must be \"left\" or \"right\""};
    read.joystickOnRight = side == "right";
    read.steeringSensitivity = number(*doc, "steeringSensitivity", GameSettings::kMinSensitivity,
                                      GameSettings::kMaxSensitivity);
    read.hudScale =
        number(*doc, "hudScale", GameSettings::kMinHudScale, GameSettings::kMaxHudScale);
    s = read;
  } catch (const Bad& bad) {
    warn(warning, file, bad.what, "the default settings are used");
  }
  return s;
}

bool saveSettings(const GameSettings& s, const fs::path& file, std::string* error) {
  const json doc = {{"format", kSettingsFormat},
                    {"version", kVersion},
                    {"musicVolume", s.musicVolume},
                    {"effectsVolume", s.effectsVolume},
                    {"quality", s.quality},
                    {"fullscreen", s.fullscreen},
                    {"joystick", s.joystickOnRight ? "right" : "left"},
                    {"steeringSensitivity", s.steeringSensitivity},
                    {"hudScale", s.hudScale}};
  return writeDocument(doc, file, error);
}

BestTimes BestTimes::load(const fs::path& file, std::string* warning) {
  BestTimes times;
  try {
    const std::optional<json> doc = readDocument(file, kBestTimesFormat);
    if (!doc) return times;
    const json& courses = field(*doc, "courses");
    if (!courses.is_object()) throw Bad{"/courses must be an object"};
    BestTimes read;
    for (const auto& [course, seconds] : courses.items())
      if (!seconds.is_number() || !std::isfinite(seconds.get<double>()) ||
          seconds.get<double>() <= 0.0)
        throw Bad{"/courses/" + course + " must be a number of seconds above 0"};
      else
        read.times_[course] = seconds.get<double>();
    times = read;
  } catch (const Bad& bad) {
    warn(warning, file, bad.what, "no best times are known");
  }
  return times;
}

bool BestTimes::save(const fs::path& file, std::string* error) const {
  json courses = json::object();
  for (const auto& [course, seconds] : times_) courses[course] = seconds;
  return writeDocument(
      {{"format", kBestTimesFormat}, {"version", kVersion}, {"courses", courses}}, file, error);
}

std::optional<double> BestTimes::best(const std::string& course) const {
  const auto it = times_.find(course);
  return it == times_.end() ? std::nullopt : std::optional(it->second);
}

bool BestTimes::record(const std::string& course, double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return false;
  const auto it = times_.find(course);
  if (it != times_.end() && it->second <= seconds) return false;
  times_[course] = seconds;
  return true;
}

}  // namespace content
