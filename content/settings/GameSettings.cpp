/*
 * Reads and writes three small JSON files: the settings, the measured quality and the best times.
 * Loading goes through readDocument, which checks size, format and version, and then through field
 * checks that throw Bad; each loader catches it, fills in the warning and returns its fallback.
 * Saving builds a document and passes it to writeDocument, which reports failure by its return
 * value. Whatever a save writes has to satisfy the matching loader's checks, or the next start
 * drops the whole file.
 */
#include "content/settings/GameSettings.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "content/course/JsonReader.h"
#include "content/settings/PlayerFolders.h"
#include "engine/core/WholeFile.h"

namespace content {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The files say what they are, so that a stranger's settings.json is not taken for ours.
constexpr const char* kSettingsFormat = "wakerider-settings";
constexpr const char* kBestTimesFormat = "wakerider-best-times";
constexpr const char* kAutoQualityFormat = "wakerider-auto-quality";
// Shared by all three formats: raising it makes readDocument refuse every file written before.
// Fields added later are treated as optional instead, as difficulty and timeTrials are.
constexpr int kVersion = 1;
// [Units: bytes] Far above either file as the game writes it (a few hundred bytes).
constexpr size_t kMaxFileBytes = 64 << 10;

// Thrown for the first thing wrong in a file, with its JSON path.
struct Bad {
  // Follows the file's path in the warning, so it reads on from there, as in "/version should be
  // 1".
  std::string what;
};

// The key is checked first because operator[] on a const json object requires it to exist. The
// result refers into the object, which must outlive it.
const json& field(const json& object, const char* key) {
  if (!object.contains(key)) throw Bad{std::string("/") + key + " is missing"};
  return object[key];
}

float number(const json& object, const char* key, float lo, float hi) {
  const json& v = field(object, key);
  // The type test has to come first: get on a non-number throws the library's own exception, which
  // the loaders do not catch. The range is checked as a double, before the value is narrowed to
  // float.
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

// The document, or nullopt when there is no file; throws Bad for one that is not ours. Only a
// regular file is read (a FIFO in its place would hold the start for good), and only up to a
// cap far above what the game writes, so that no file can make the start slow or large.
std::optional<json> readDocument(const fs::path& file, const char* format) {
  // An empty path means there is no folder for the player's files; loading treats that as no file
  // yet, without a warning.
  if (file.empty()) return std::nullopt;
  std::string text, why;
  switch (engine::files::readWhole(file, kMaxFileBytes, text, why)) {
    case engine::files::ReadResult::Missing:
      return std::nullopt;
    case engine::files::ReadResult::TooLarge:
      throw Bad{"is larger than the " + std::to_string(kMaxFileBytes >> 10) + " KB it may hold"};
    case engine::files::ReadResult::Refused:
      throw Bad{why};
    case engine::files::ReadResult::Read:
      break;
  }
  JsonReader reader(file.string());
  json doc;
  if (!reader.parse(text, doc)) throw Bad{"is not JSON"};
  // Comparing a json value with a string or number of another type is simply unequal and does not
  // throw, so format and version need no type test of their own.
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != format)
    throw Bad{std::string("is not a Wake Rider file (/format should be \"") + format + "\")"};
  if (!doc.contains("version") || doc["version"] != kVersion)
    throw Bad{"/version should be " + std::to_string(kVersion)};
  return doc;
}

// A file of this write's own beside the old one, then renamed over it: a crash leaves one or
// the other whole, and two runs saving at once never write into one temporary file.
bool writeDocument(const json& doc, const fs::path& file, std::string* error) {
  // Returns false so that each failing step can report and leave in one statement; error may be
  // null.
  auto fail = [&](const std::string& why) {
    if (error) *error = JsonReader::printable("cannot write " + file.string() + ": " + why);
    return false;
  };
  if (file.empty()) return fail("no folder for the player's files (set HOME)");
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // A folder that already exists sets no error here.
  if (ec) return fail(ec.message());
  std::string why;
  if (!engine::files::replaceWhole(file, doc.dump(2) + "\n", why)) return fail(why);
  return true;
}

void warn(std::string* warning, const fs::path& file, const std::string& what,
          const char* fallback) {
  // The path and the file's own text (a course's name) may hold anything: one printable line.
  if (warning) *warning = JsonReader::printable(file.string() + " " + what + ": " + fallback);
}

}  // namespace

fs::path configFolder() {
  return playerFolder(PlayerFolder::Config);
}

fs::path settingsFile() {
  // Joining onto an empty folder would give a bare "settings.json" in the working directory. The
  // empty path is passed on instead, which readDocument takes as no file and writeDocument
  // refuses.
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
    // Fields are gathered in a second object and copied over only once all have passed. A bad
    // hudScale at the end therefore leaves every setting at its default, not a mix of read and
    // default values.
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
    // Settings kept before there was a difficulty have none: the game as the levels have it.
    if (doc->contains("difficulty")) {
      const json& difficulty = (*doc)["difficulty"];
      // A value that is not a string ends up as nullopt, so it gets the same message as an unknown
      // name.
      const auto named = difficulty.is_string()
                             ? difficultyNamed(difficulty.get<std::string>())
                             : std::nullopt;
      if (!named) throw Bad{"/difficulty must be \"Easy\", \"Normal\" or \"Hard\""};
      read.difficulty = *named;
    }
    s = read;
  } catch (const Bad& bad) {
    warn(warning, file, bad.what, "the default settings are used");
  }
  return s;
}

bool saveSettings(const GameSettings& s, const fs::path& file, std::string* error) {
  // The keys and the words "left" and "right" must match what loadSettings looks for. The
  // difficulty is stored by name, so reordering the enum does not change the meaning of saved
  // files.
  const json doc = {{"format", kSettingsFormat},
                    {"version", kVersion},
                    {"musicVolume", s.musicVolume},
                    {"effectsVolume", s.effectsVolume},
                    {"quality", s.quality},
                    {"fullscreen", s.fullscreen},
                    {"joystick", s.joystickOnRight ? "right" : "left"},
                    {"steeringSensitivity", s.steeringSensitivity},
                    {"hudScale", s.hudScale},
                    {"difficulty", difficultyName(s.difficulty)}};
  return writeDocument(doc, file, error);
}

// Kept in the cache folder, apart from the settings: losing this file only costs a new
// measurement.
fs::path autoQualityFile() {
  const fs::path folder = playerFolder(PlayerFolder::Cache);
  return folder.empty() ? folder : folder / "auto-quality.json";
}

AutoQualityChoice loadAutoQuality(const fs::path& file, std::string* warning) {
  try {
    const std::optional<json> doc = readDocument(file, kAutoQualityFormat);
    if (!doc) return {};
    AutoQualityChoice read;
    const json& quality = field(*doc, "quality");
    // Only these three names load, so a quality level under another name would be saved and then
    // refused at the next start. Renaming or adding levels means changing this list, and the one
    // in loadSettings, too.
    if (quality != "Low" && quality != "Medium" && quality != "High")
      throw Bad{"/quality must be \"Low\", \"Medium\" or \"High\""};
    read.quality = quality.get<std::string>();
    // Read as a float and cut to a whole number: 1280.7 becomes 1280. Whole numbers up to the
    // 16384 limit are exact in a float, so a saved size comes back unchanged.
    read.width = static_cast<int>(number(*doc, "width", 1.0f, 16384.0f));
    read.height = static_cast<int>(number(*doc, "height", 1.0f, 16384.0f));
    return read;
  } catch (const Bad& bad) {
    warn(warning, file, bad.what, "the quality is measured again");
  }
  return {};
}

bool saveAutoQuality(const AutoQualityChoice& choice, const fs::path& file, std::string* error) {
  return writeDocument({{"format", kAutoQualityFormat},
                        {"version", kVersion},
                        {"quality", choice.quality},
                        {"width", choice.width},
                        {"height", choice.height}},
                       file, error);
}

BestTimes BestTimes::load(const fs::path& file, std::string* warning) {
  BestTimes times;
  try {
    const std::optional<json> doc = readDocument(file, kBestTimesFormat);
    if (!doc) return times;
    const json& courses = field(*doc, "courses");
    if (!courses.is_object()) throw Bad{"/courses must be an object"};
    // Both sections are read into this object before anything is returned, so one bad entry drops
    // all the times, races and trials alike.
    BestTimes read;
    for (const auto& [course, seconds] : courses.items())
      if (!seconds.is_number() || !std::isfinite(seconds.get<double>()) ||
          seconds.get<double>() <= 0.0)
        throw Bad{JsonReader::child("/courses", course) + " must be a number of seconds above 0"};
      else
        read.times_[course] = seconds.get<double>();
    // Files from before time trials have none.
    if (doc->contains("timeTrials")) {
      const json& trials = (*doc)["timeTrials"];
      if (!trials.is_object()) throw Bad{"/timeTrials must be an object"};
      for (const auto& [course, trial] : trials.items()) {
        const std::string path = JsonReader::child("/timeTrials", course);
        if (!trial.is_object() || !trial.contains("laps") || !trial["laps"].is_array())
          throw Bad{path + " must be an object with its \"laps\""};
        const json& laps = trial["laps"];
        // The same lap limits as in recordTrial, so a trial that was accepted there can be loaded
        // again.
        if (laps.empty() || laps.size() > kMaxLaps)
          throw Bad{path + "/laps must hold 1 to " + std::to_string(kMaxLaps) + " lap times"};
        Trial read1;
        for (const json& lap : laps) {
          // Lap times count from the start of the race, not from the lap before, so they must
          // rise: 40, 82, 121 passes, while 40, 39 is refused. The first is compared with 0.
          const double before = read1.laps.empty() ? 0.0 : read1.laps.back();
          if (!lap.is_number() || !std::isfinite(lap.get<double>()) || lap.get<double>() <= before)
            throw Bad{path + "/laps must be seconds above 0, each above the one before"};
          read1.laps.push_back(lap.get<double>());
        }
        read.trials_[course] = std::move(read1);
      }
    }
    times = read;
  } catch (const Bad& bad) {
    warn(warning, file, bad.what, "no best times are known");
  }
  return times;
}

bool BestTimes::save(const fs::path& file, std::string* error) const {
  json courses = json::object();
  for (const auto& [course, seconds] : times_) courses[course] = seconds;
  json doc = {{"format", kBestTimesFormat}, {"version", kVersion}, {"courses", courses}};
  // The section is left out when there are no trials, which load accepts.
  if (!trials_.empty()) {
    json trials = json::object();
    for (const auto& [course, trial] : trials_) trials[course] = {{"laps", trial.laps}};
    doc["timeTrials"] = trials;
  }
  return writeDocument(doc, file, error);
}

// Gives "<course>, 1 lap" or "<course>, 3 laps", so each race length has a best of its own. The
// text is also the key in the saved file: change its wording and times already saved are no longer
// found.
std::string BestTimes::key(const std::string& course, int laps) {
  return course + ", " + std::to_string(laps) + (laps == 1 ? " lap" : " laps");
}

// An unknown course gives nullopt, not 0, so callers can tell "no time" from a time.
std::optional<double> BestTimes::best(const std::string& course) const {
  const auto it = times_.find(course);
  return it == times_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<BestTimes::Trial> BestTimes::bestTrial(const std::string& course) const {
  const auto it = trials_.find(course);
  return it == trials_.end() ? std::nullopt : std::optional(it->second);
}

bool BestTimes::recordTrial(const std::string& course, const Trial& trial) {
  // Checked as strictly as load does, because a single bad trial in the saved file would make load
  // refuse all of it. The laps must be finite and rising, the first above 0.
  if (trial.laps.empty() || trial.laps.size() > kMaxLaps) return false;
  for (size_t i = 0; i < trial.laps.size(); ++i)
    if (!std::isfinite(trial.laps[i]) || trial.laps[i] <= (i == 0 ? 0.0 : trial.laps[i - 1]))
      return false;
  const auto it = trials_.find(course);
  // A tie keeps the older trial: 80.0 against a kept 80.0 returns false, so it is neither
  // announced as a new best nor saved.
  if (it != trials_.end() && it->second.seconds() <= trial.seconds()) return false;
  trials_[course] = trial;
  return true;
}

bool BestTimes::record(const std::string& course, double seconds) {
  // NaN has to be stopped here: it compares false with everything, so it would pass the test
  // against the kept time and replace it.
  if (!std::isfinite(seconds) || seconds <= 0.0) return false;
  const auto it = times_.find(course);
  // Only a strictly faster time is stored: against a kept 90.0, 89.5 replaces it and 90.0 does
  // not. The first valid time for a course is always a new best.
  if (it != times_.end() && it->second <= seconds) return false;
  times_[course] = seconds;
  return true;
}

}  // namespace content
