// 16-bit PCM WAV output for the generated clips.
#pragma once

#include <string>

#include "content/audio/Synth.h"

namespace content::audio {

// Writes `sound` as 16-bit PCM (samples clamped to -1..1). On failure returns false and, if
// `error` is given, a one-line message naming the file.
bool writeWav16(const std::string& path, const Sound& sound, std::string* error);

}  // namespace content::audio
