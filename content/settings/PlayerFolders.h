#pragma once
// Where the game keeps a player's files, by the XDG base directories: what the player chose
// in config, what the player made (replays) in data, what the game can make again (a baked
// navigation cache) in cache.
#include <filesystem>

namespace content {

enum class PlayerFolder {
  Config,  // $XDG_CONFIG_HOME/wakerider, else ~/.config/wakerider
  Data,    // $XDG_DATA_HOME/wakerider, else ~/.local/share/wakerider
  Cache,   // $XDG_CACHE_HOME/wakerider, else ~/.cache/wakerider
};

// The folder (not created), or empty when neither its variable nor HOME gives one: then
// nothing is kept. A relative or empty variable is ignored, as the base directories say.
std::filesystem::path playerFolder(PlayerFolder folder);

}  // namespace content
