/*
 * Writes interleaved float samples to disk through a libsndfile handle that the writer owns from
 * open to close. A failed write is remembered in ok_ and reported again by close, so a caller may
 * write many blocks and check once at the end. Opening again or destroying the writer closes the
 * current file first, and the result of that close is dropped.
 */
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine::audio {
namespace {

int formatFor(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Lower-casing makes ".FLAC" match too. The unsigned char parameter matters because tolower is
  // undefined for negative values other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  if (ext == ".ogg") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

}  // namespace

SoundFileWriter::~SoundFileWriter() {
  close(nullptr);
}

bool SoundFileWriter::open(const std::string& path, int channels, int sampleRate,
                           std::string* error) {
  close(nullptr);
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (channels < 1 || channels > 2) return fail("only mono or stereo can be written");
  if (sampleRate <= 0) return fail("bad sample rate " + std::to_string(sampleRate));
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = sampleRate;
  info.format = formatFor(path);
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file_) return fail(std::string("cannot open for writing (") + sf_strerror(nullptr) + ")");
  // Loud samples saturate instead of wrapping around to the opposite sign.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  path_ = path;
  channels_ = channels;
  ok_ = true;
  return true;
}

bool SoundFileWriter::write(std::span<const float> interleaved) {
  if (!file_) return false;
  // Integer division drops a partial frame: 5 stereo samples give 2 frames.
  const auto frames = sf_count_t(interleaved.size() / std::size_t(channels_));
  if (sf_writef_float(file_, interleaved.data(), frames) != frames) ok_ = false;
  return ok_;
}

bool SoundFileWriter::close(std::string* error) {
  if (!file_) return true;
  // sf_close comes first in the test so that the handle is released even after a failed write.
  const bool ok = sf_close(file_) == 0 && ok_;
  file_ = nullptr;
  if (!ok && error) *error = path_ + ": write failed";
  return ok;
}

bool writeSoundFile(const std::string& path, std::span<const float> interleaved, int channels,
                    int sampleRate, std::string* error) {
  SoundFileWriter writer;
  if (!writer.open(path, channels, sampleRate, error)) return false;
  // The result can be ignored here because close reports the same failure.
  writer.write(interleaved);
  return writer.close(error);
}

}  // namespace engine::audio
