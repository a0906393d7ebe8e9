/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and then writes
 * it to disk in one call. The channel check comes before the file is opened, so a rejected clip
 * leaves an existing file untouched.
 */
#include "content/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace content::audio {
namespace {

// Low byte first whatever the host's byte order, as RIFF requires; put32 relies on this by sending
// its low half first.
void put16(std::string& out, std::uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, std::uint16_t(v & 0xffff));
  put16(out, std::uint16_t(v >> 16));
}

}  // namespace

bool writeWav16(const std::string& path, const Sound& sound, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (sound.channels < 1 || sound.channels > 2) return fail("only mono or stereo can be written");
  const std::uint32_t dataBytes = std::uint32_t(sound.samples.size() * 2);
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
  put32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  put32(bytes, 16);
  put16(bytes, 1);  // PCM
  put16(bytes, std::uint16_t(sound.channels));
  put32(bytes, std::uint32_t(sound.sampleRate));
  put32(bytes, std::uint32_t(sound.sampleRate * sound.channels * 2));
  put16(bytes, std::uint16_t(sound.channels * 2));
  put16(bytes, 16);
  bytes += "data";
  put32(bytes, dataBytes);
  for (float s : sound.samples) {
    // Scaling by 32767 keeps both signs symmetric: -1 becomes -32767, and +1 cannot overflow 16
    // bits.
    const long q = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(bytes, std::uint16_t(std::int16_t(q)));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return fail("cannot open for writing");
  file.write(bytes.data(), std::streamsize(bytes.size()));
  if (!file) return fail("write failed");
  return true;
}

}  // namespace content::audio
