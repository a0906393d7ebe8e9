#pragma once
// What a video export writes: its picture size, its encoders' quality, and the container the
// file's name asks for. The frame rate and the sound's format are fixed: 60 frames per second,
// 48 kHz stereo.
#include <string>
#include <string_view>

namespace engine::video {

inline constexpr int kFramesPerSecond = 60;
inline constexpr int kAudioRate = 48000;  // [Units: Hz]
inline constexpr int kAudioChannels = 2;

enum class VideoQuality { Low, Medium, High };

// ".mp4": H.264 and AAC; ".webm": VP9 and Opus (the case of the extension does not matter).
enum class Container { Mp4, Webm };

struct VideoSettings {
  int width = 1280;  // [Units: px] [Limit: >= 2, even]
  int height = 720;  // [Units: px] [Limit: >= 2, even]
  VideoQuality quality = VideoQuality::Medium;
};

// The container a path's extension names; false for any other extension.
bool containerOf(std::string_view path, Container& container);

}  // namespace engine::video
