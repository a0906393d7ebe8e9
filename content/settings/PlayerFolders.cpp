/*
 * Maps a player folder kind to a path ending in wakerider: the kind's XDG variable is tried first,
 * then HOME with the usual subfolder, and otherwise the path is empty.
 */
#include "content/settings/PlayerFolders.h"

#include <cstdlib>

namespace content {
namespace {

// An absolute path from the environment, else empty.
std::filesystem::path absoluteFrom(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || *value != '/') return {};
  return value;
}

}  // namespace

std::filesystem::path playerFolder(PlayerFolder folder) {
  struct Base {
    const char* variable;
    const char* underHome;
  };
  // Indexed by the PlayerFolder value, so the rows must keep the enum's order.
  static constexpr Base kBases[] = {{"XDG_CONFIG_HOME", ".config"},
                                    {"XDG_DATA_HOME", ".local/share"},
                                    {"XDG_CACHE_HOME", ".cache"}};
  const Base& base = kBases[static_cast<int>(folder)];
  if (auto xdg = absoluteFrom(base.variable); !xdg.empty()) return xdg / "wakerider";
  if (auto home = absoluteFrom("HOME"); !home.empty()) return home / base.underHome / "wakerider";
  return {};
}

}  // namespace content
