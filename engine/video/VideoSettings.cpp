/*
 * Picks the container from the lowercased extension of a path.
 */
#include "engine/video/VideoSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine::video {

bool containerOf(std::string_view path, Container& container) {
  std::string ext = std::filesystem::path(path).extension().string();
  // tolower needs an unsigned value: a negative char from a non-ASCII name would be undefined
  // behaviour.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".mp4") {
    container = Container::Mp4;
    return true;
  }
  if (ext == ".webm") {
    container = Container::Webm;
    return true;
  }
  return false;
}

}  // namespace engine::video
