#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine::audio {
namespace {

struct CloseFile {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// libsndfile reads what a cut-off WAV still holds and notes the mismatch only in its log
// ("data : 8 (should be 5)"); a clip that stops short is a broken download, not a sound.
bool dataChunkCutOff(SNDFILE* file) {
  char log[4096] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
  const std::string_view text(log);
  const std::size_t data = text.find("\ndata : ");
  if (data == std::string_view::npos) return false;
  const std::string_view line = text.substr(data + 1, text.find('\n', data + 1) - data - 1);
  return line.find("should be") != std::string_view::npos;
}

}  // namespace

AudioClip AudioClip::fromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                 std::string name) {
  AudioClip clip;
  if (channels < 1 || channels > 2 || sampleRate <= 0 || interleaved.size() % channels != 0) {
    return clip;
  }
  clip.frames_ = interleaved.size() / channels;
  clip.samples_ = std::move(interleaved);
  clip.channels_ = channels;
  clip.sampleRate_ = sampleRate;
  clip.name_ = std::move(name);
  return clip;
}

AudioClip AudioClip::load(const std::string& path, std::string* error) {
  return open(path, /*decode=*/true, error);
}

AudioClip AudioClip::describe(const std::string& path, std::string* error) {
  return open(path, /*decode=*/false, error);
}

AudioClip AudioClip::open(const std::string& path, bool decode, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return AudioClip{};
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("cannot open file");
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, CloseFile> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    if (sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT)
      return fail("not a sound file (WAV, FLAC or Ogg Vorbis)");
    return fail(std::string("damaged: ") + sf_strerror(nullptr));
  }
  if (info.channels < 1 || info.channels > 2) {
    return fail("unsupported channel count " + std::to_string(info.channels) +
                " (mono or stereo only)");
  }
  if (info.samplerate <= 0 || info.samplerate > 384000) {
    return fail("bad sample rate " + std::to_string(info.samplerate));
  }
  if (dataChunkCutOff(file.get())) return fail("truncated: shorter than its header says");
  if (info.frames <= 0) return fail("contains no samples");
  if (!decode) {
    AudioClip clip;
    clip.frames_ = static_cast<std::size_t>(info.frames);
    clip.channels_ = info.channels;
    clip.sampleRate_ = info.samplerate;
    clip.name_ = std::filesystem::path(path).stem().string();
    return clip;
  }

  std::vector<float> samples(std::size_t(info.frames) * std::size_t(info.channels));
  const sf_count_t read = sf_readf_float(file.get(), samples.data(), info.frames);
  if (read != info.frames) {
    return fail("truncated: " + std::to_string(read) + " of " + std::to_string(info.frames) +
                " frames decode");
  }
  for (float& v : samples)
    if (!std::isfinite(v)) v = 0.0f;  // a NaN would poison the whole mix
  return fromSamples(std::move(samples), info.channels, info.samplerate,
                     std::filesystem::path(path).stem().string());
}

}  // namespace engine::audio
