#pragma once
// Level files (content/levels/*.json, format in content/levels/README.md). A file is either
// taken whole or refused with one line naming the file, the JSON path of the bad value and
// what was expected there. The file's size, nesting, control points, lap length and arrays
// are limited, so that any file loads within about a second.
#include <string>
#include <string_view>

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

}  // namespace content
