#pragma once
// Level files (content/levels/*.json, format in content/levels/README.md). A file is either
// taken whole or refused with one line naming the file, the JSON path of the bad value and
// what was expected there. The file's size, nesting, control points, lap length and arrays
// are limited, so that any file loads within about a second.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/course/LevelData.h"

namespace content {

// On failure `level` is left as it was and `error` holds the line.
bool loadLevel(const std::string& path, LevelData& level, std::string& error);
bool parseLevel(const nlohmann::json& document, const std::string& fileName, LevelData& level,
                std::string& error);
// The text of a level file; `fileName` names it in the error.
bool readLevelText(std::string_view text, const std::string& fileName, LevelData& level,
                   std::string& error);

// The file of a race level by build index: 2 -> "level1.json", 3 -> "level2.json", ...;
// empty below the first race level.
std::string levelFileName(int buildIndex);
inline constexpr int kFirstRaceBuildIndex = 2;

// The race levels a folder holds: level1.json, level2.json, ... in number order, up to the
// first number missing, so that build index N + 1 is always levelN.json. A new course is a new
// file under the next number. Files numbered past a missing one are `unplayed`.
struct LevelFolder {
  std::vector<std::string> files;     // names, level1.json first
  std::vector<std::string> unplayed;  // names, in number order
};
LevelFolder findLevelFiles(const std::string& directory);

}  // namespace content
