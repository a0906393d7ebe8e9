#include "engine/audio/AudioClip.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/WholeFile.h"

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

std::string openFailure() {
  if (sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT)
    return "not a sound file (WAV, FLAC or Ogg Vorbis)";
  return std::string("damaged: ") + sf_strerror(nullptr);
}

// A RIFF chunk (other than the samples, whose shortfall the read itself reports) that claims to
// run past the end of the file sends libsndfile round its header loop for ever. `readAt(offset,
// bytes, n)` reads n bytes at offset of a file of `size` bytes. Returns the problem, or empty.
template <class ReadAt>
std::string riffProblem(std::uint64_t size, ReadAt readAt) {
  unsigned char head[12];
  if (size < 12 || !readAt(0, head, 12)) return {};
  const bool little = std::memcmp(head, "RIFF", 4) == 0;
  if (!little && std::memcmp(head, "RIFX", 4) != 0) return {};
  for (std::uint64_t at = 12; at + 8 <= size;) {
    unsigned char chunk[8];
    if (!readAt(at, chunk, 8)) return {};
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
      length |= std::uint32_t(chunk[little ? 4 + i : 7 - i]) << (8 * i);
    const std::uint64_t end = at + 8 + length;
    if (end > size) {
      if (std::memcmp(chunk, "data", 4) == 0) return {};
      std::string id;
      for (int i = 0; i < 4; ++i) id += std::isprint(chunk[i]) ? char(chunk[i]) : '?';
      return "damaged: chunk '" + id + "' runs past the end of the file";
    }
    at = end + (length & 1);
  }
  return {};
}

// A file's bytes in memory, read through libsndfile's virtual I/O. Like a file, it may be
// sought past its end, where reads return nothing.
struct MemoryFile {
  std::span<const unsigned char> bytes;
  sf_count_t at = 0;

  static MemoryFile& of(void* user) { return *static_cast<MemoryFile*>(user); }
  static sf_count_t length(void* user) { return sf_count_t(of(user).bytes.size()); }
  static sf_count_t seek(sf_count_t offset, int whence, void* user) {
    MemoryFile& m = of(user);
    const sf_count_t base = whence == SEEK_CUR ? m.at : whence == SEEK_END ? length(user) : 0;
    if (base + offset < 0) return -1;
    m.at = base + offset;
    return m.at;
  }
  static sf_count_t read(void* to, sf_count_t count, void* user) {
    MemoryFile& m = of(user);
    const sf_count_t left = std::max<sf_count_t>(length(user) - m.at, 0);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
    if (n > 0) std::memcpy(to, m.bytes.data() + m.at, std::size_t(n));
    m.at += n;
    return n;
  }
  static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t tell(void* user) { return of(user).at; }
};

// Float files may hold anything. A NaN would poison the whole mix: it plays as silence. A
// sample beyond full scale would clip everything mixed with it: it is held at full scale.
// Applied block by block; line() is the warning's text, empty for a clean clip.
struct Tamer {
  std::size_t clamped = 0, silenced = 0;
  float peak = 0.0f;

  void apply(std::span<float> samples) {
    for (float& v : samples) {
      if (std::isnan(v)) {
        v = 0.0f;
        ++silenced;
      } else if (std::abs(v) > 1.0f) {
        peak = std::max(peak, std::abs(v));
        v = std::clamp(v, -1.0f, 1.0f);
        ++clamped;
      }
    }
  }

  std::string line() const {
    char text[160] = {};
    if (clamped && silenced)
      std::snprintf(text, sizeof text,
                    "%zu samples beyond full scale (peak %g) held at -1..1, %zu that are not "
                    "numbers played as silence",
                    clamped, double(peak), silenced);
    else if (clamped)
      std::snprintf(text, sizeof text, "%zu samples beyond full scale (peak %g) held at -1..1",
                    clamped, double(peak));
    else if (silenced)
      std::snprintf(text, sizeof text, "%zu samples that are not numbers played as silence",
                    silenced);
    return text;
  }
};

// Integer PCM in a WAV holds no sample that could not play, and its length is checked against
// the file's size (dataChunkCutOff): its header alone gives the verdict.
bool headerSettles(const SF_INFO& info) {
  if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV) return false;
  switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
      return true;
    default:
      return false;
  }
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

AudioClip AudioClip::load(const std::string& path, std::string* error, std::string* warning) {
  return open(path, /*decode=*/true, error, warning);
}

AudioClip AudioClip::describe(const std::string& path, std::string* error, std::string* warning) {
  return open(path, /*decode=*/false, error, warning);
}

AudioClip AudioClip::open(const std::string& path, bool decode, std::string* error,
                          std::string* warning) {
  if (warning) warning->clear();
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return AudioClip{};
  };
  // Only a regular file, opened once: what was checked is what is read.
  std::string why;
  bool missing = false;
  const files::Descriptor fd(files::openRegular(path, why, &missing));
  if (fd.get() < 0) return fail(missing ? "cannot open file" : why);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return fail("cannot open file");
  const std::string problem =
      riffProblem(std::uint64_t(status.st_size), [&](std::uint64_t at, unsigned char* to, int n) {
        return ::pread(fd.get(), to, std::size_t(n), off_t(at)) == n;
      });
  if (!problem.empty()) return fail(problem);
  SF_INFO info{};
  // Closed before the descriptor it reads (declared after it).
  const std::unique_ptr<SNDFILE, CloseFile> file(sf_open_fd(fd.get(), SFM_READ, &info, SF_FALSE));
  if (!file) return fail(openFailure());
  return read(file.get(), info, path, std::filesystem::path(path).stem().string(), decode, error,
              warning);
}

AudioClip AudioClip::decode(std::span<const unsigned char> bytes, const std::string& name,
                            std::string* error, std::string* warning) {
  if (warning) warning->clear();
  const std::string problem =
      riffProblem(bytes.size(), [&](std::uint64_t at, unsigned char* to, int n) {
        if (at + std::uint64_t(n) > bytes.size()) return false;
        std::memcpy(to, bytes.data() + at, std::size_t(n));
        return true;
      });
  if (!problem.empty()) {
    if (error) *error = name + ": " + problem;
    return {};
  }
  SF_VIRTUAL_IO io{&MemoryFile::length, &MemoryFile::seek, &MemoryFile::read, &MemoryFile::write,
                   &MemoryFile::tell};
  MemoryFile memory{bytes};
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, CloseFile> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
  if (!file) {
    if (error) *error = name + ": " + openFailure();
    return {};
  }
  return read(file.get(), info, name, name, /*decode=*/true, error, warning);
}

AudioClip AudioClip::read(SNDFILE* file, const SF_INFO& info, const std::string& label,
                          std::string name, bool decode, std::string* error,
                          std::string* warning) {
  auto fail = [&](const std::string& why) {
    if (error) *error = label + ": " + why;
    return AudioClip{};
  };
  if (info.channels < 1 || info.channels > 2) {
    return fail("unsupported channel count " + std::to_string(info.channels) +
                " (mono or stereo only)");
  }
  if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
    return fail("sample rate " + std::to_string(info.samplerate) + " Hz: expected " +
                std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + " Hz");
  }
  if (dataChunkCutOff(file)) return fail("truncated: shorter than its header says");
  if (info.frames <= 0) return fail("contains no samples");
  // What libsndfile reports for an Ogg stream whose last page is cut off.
  if (info.frames == SF_COUNT_MAX) return fail("truncated: its length cannot be read");
  if (info.frames > sf_count_t{kMaxSeconds} * info.samplerate ||
      info.frames > kMaxSamples / info.channels) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "too long: %.0f s of sound (%lld frames); a clip may hold %d s and %lld "
                  "samples (%d s of 48 kHz stereo)",
                  double(info.frames) / info.samplerate, static_cast<long long>(info.frames),
                  kMaxSeconds, static_cast<long long>(kMaxSamples), kMaxSeconds);
    return fail(line);
  }
  // Its length and format, no sound.
  auto described = [&] {
    AudioClip clip;
    clip.frames_ = static_cast<std::size_t>(info.frames);
    clip.channels_ = info.channels;
    clip.sampleRate_ = info.samplerate;
    clip.name_ = std::move(name);
    return clip;
  };
  if (!decode && headerSettles(info)) return described();

  // A header may claim far more frames than the file holds: read in blocks, so that the claim
  // costs no more memory than the samples that really decode. A clip only described reads
  // every block into the same buffer and keeps none.
  constexpr sf_count_t kBlockFrames = sf_count_t(1) << 16;
  const auto channels = std::size_t(info.channels);
  std::vector<float> samples;
  Tamer tamer;
  sf_count_t done = 0;
  while (done < info.frames) {
    const sf_count_t want = std::min(kBlockFrames, info.frames - done);
    const std::size_t at = decode ? std::size_t(done) * channels : 0;
    samples.resize(at + std::size_t(want) * channels);
    float* block = samples.data() + at;
    const sf_count_t got = std::max<sf_count_t>(sf_readf_float(file, block, want), 0);
    tamer.apply({block, std::size_t(got) * channels});
    done += got;
    if (got != want) break;
  }
  if (done != info.frames) {
    return fail("truncated: " + std::to_string(done) + " of " + std::to_string(info.frames) +
                " frames decode");
  }
  const std::string tamed = tamer.line();
  if (warning && !tamed.empty()) *warning = label + ": " + tamed;
  if (!decode) return described();
  return fromSamples(std::move(samples), info.channels, info.samplerate, std::move(name));
}

}  // namespace engine::audio
