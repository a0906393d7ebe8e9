#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t read16(const unsigned char* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t read32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

std::string formatName(std::uint16_t tag, int bits) {
  switch (tag) {
    case kFormatPcm:
      return std::to_string(bits) + "-bit PCM";
    case kFormatFloat:
      return std::to_string(bits) + "-bit float";
    case 2:
      return "MS ADPCM";
    case 0x11:
      return "IMA ADPCM";
    case 6:
      return "A-law";
    case 7:
      return "mu-law";
    default:
      return "format tag " + std::to_string(tag);
  }
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

}  // namespace

AudioClip AudioClip::fromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                 std::string name) {
  AudioClip clip;
  if (channels < 1 || channels > 2 || sampleRate <= 0 || interleaved.size() % channels != 0) {
    return clip;
  }
  clip.samples_ = std::move(interleaved);
  clip.channels_ = channels;
  clip.sampleRate_ = sampleRate;
  clip.name_ = std::move(name);
  return clip;
}

AudioClip AudioClip::loadWav(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return AudioClip{};
  };
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("cannot open file");
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF/WAVE file");
  }

  Format fmt;
  bool haveFmt = false;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t size = read32(chunk + 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return fail("damaged fmt chunk");
      const unsigned char* f = bytes.data() + body;
      fmt.tag = read16(f);
      fmt.channels = read16(f + 2);
      fmt.sampleRate = int(read32(f + 4));
      fmt.blockAlign = read16(f + 12);
      fmt.bits = read16(f + 14);
      if (fmt.tag == kFormatExtensible) {
        if (size < 40) return fail("damaged extensible fmt chunk");
        fmt.tag = read16(f + 24);  // first two bytes of the sub-format GUID
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (size > available) {
        return fail("truncated: data chunk declares " + std::to_string(size) + " bytes, " +
                    std::to_string(available) + " present");
      }
      data = bytes.data() + body;
      dataSize = size;
      break;
    } else if (size > available) {
      return fail("truncated chunk");
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }

  if (!haveFmt) return fail("no fmt chunk before the audio data");
  if (!data) return fail("no data chunk");
  const bool supported = (fmt.tag == kFormatPcm && (fmt.bits == 8 || fmt.bits == 16)) ||
                         (fmt.tag == kFormatFloat && fmt.bits == 32);
  if (!supported) {
    return fail("unsupported encoding " + formatName(fmt.tag, fmt.bits) +
                " (PCM 8/16-bit or 32-bit float only)");
  }
  if (fmt.channels < 1 || fmt.channels > 2) {
    return fail("unsupported channel count " + std::to_string(fmt.channels) +
                " (mono or stereo only)");
  }
  if (fmt.sampleRate <= 0 || fmt.sampleRate > 384000) {
    return fail("bad sample rate " + std::to_string(fmt.sampleRate));
  }
  const int bytesPerSample = fmt.bits / 8;
  if (fmt.blockAlign != fmt.channels * bytesPerSample) return fail("damaged fmt chunk");
  if (dataSize == 0) return fail("contains no samples");
  if (dataSize % fmt.blockAlign != 0) return fail("truncated: partial sample frame at the end");

  std::vector<float> samples(dataSize / bytesPerSample);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const unsigned char* p = data + i * bytesPerSample;
    switch (bytesPerSample) {
      case 1:
        samples[i] = (float(p[0]) - 128.0f) / 128.0f;
        break;
      case 2:
        samples[i] = float(std::int16_t(read16(p))) / 32768.0f;
        break;
      default: {
        const std::uint32_t bits = read32(p);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        samples[i] = std::isfinite(v) ? v : 0.0f;  // a NaN would poison the whole mix
      }
    }
  }
  return fromSamples(std::move(samples), fmt.channels, fmt.sampleRate,
                     std::filesystem::path(path).stem().string());
}

}  // namespace engine::audio
