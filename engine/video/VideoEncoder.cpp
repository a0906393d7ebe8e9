/*
 * Finds the encoders' shared module, loads it at the first open and keeps its entry point for the
 * process, then forwards the calls for one video to the codec object that entry point made. The
 * loaded module is shared by all videos; a mutex covers its lookup, while the codec calls
 * themselves take no lock. useCodecModule matters only until a load has succeeded, so it has to
 * come before the first open.
 */
#include "engine/video/VideoEncoder.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/video/codec/VideoCodec.h"

namespace engine::video {

namespace {

constexpr const char* kCodecFile = "libwakerider-video-codec.so";

struct CodecModule {
  std::mutex mutex;
  std::string path;  // set by useCodecModule; else the game's own places
  OpenVideoCodec open = nullptr;
};

CodecModule& module() {
  static CodecModule m;
  return m;
}

// Beside the running program (the build tree), then where the installed tree keeps it,
// relative to the program's folder as the data folder is. Never a path from the environment.
std::vector<std::filesystem::path> codecPlaces() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path dir = exe.parent_path();
  return {dir / kCodecFile, (dir / WR_CODEC_FROM_BIN / kCodecFile).lexically_normal()};
}

// Gives the cached entry point, or searches the places in order. Only a missing file moves the
// search on: a file that is there but does not load or lacks the symbol ends it with an error. A
// failure caches nothing, so the next open searches again.
OpenVideoCodec openCodec(std::string* error) {
  CodecModule& m = module();
  std::lock_guard lock(m.mutex);
  if (m.open) return m.open;
  std::vector<std::filesystem::path> places;
  if (!m.path.empty())
    places.push_back(m.path);
  else
    places = codecPlaces();
  std::string tried;
  for (const auto& place : places) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(place, ec)) {
      tried += (tried.empty() ? "" : ", ") + place.string();
      continue;
    }
    // Kept open for the rest of the run: FFmpeg keeps threads and tables of its own.
    void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves the module's functions at load, so an FFmpeg library that is absent is
    // reported here and not in the middle of an export.
    if (!handle) {
      if (error) *error = std::string("cannot load the video encoders: ") + dlerror();
      return nullptr;
    }
    m.open = reinterpret_cast<OpenVideoCodec>(dlsym(handle, kOpenVideoCodecSymbol));
    if (!m.open && error) *error = place.string() + " is not the game's video encoders";
    return m.open;
  }
  if (error)
    *error = std::string("the video encoders are not installed (") + kCodecFile + " in none of " +
             (tried.empty() ? "the game's folders" : tried) + ")";
  return nullptr;
}

}  // namespace

struct VideoEncoder::Impl {
  std::unique_ptr<VideoCodec> codec;
};

void VideoEncoder::useCodecModule(std::string path) {
  CodecModule& m = module();
  std::lock_guard lock(m.mutex);
  if (!m.open) m.path = std::move(path);
}

std::unique_ptr<VideoEncoder> VideoEncoder::open(int fd, Container container,
                                                 const VideoSettings& settings,
                                                 std::string* error) {
  const OpenVideoCodec openVideoCodec = openCodec(error);
  if (!openVideoCodec) return nullptr;
  std::string why;
  // The raw pointer from the module is owned from here on and deleted through its virtual
  // destructor.
  std::unique_ptr<VideoCodec> codec(openVideoCodec(fd, container, settings, &why));
  if (!codec) {
    if (error) *error = why;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->codec = std::move(codec);
  return std::unique_ptr<VideoEncoder>(new VideoEncoder(std::move(impl)));
}

VideoEncoder::VideoEncoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined where Impl is complete, which the unique_ptr needs to delete it.
VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::addPicture(const uint8_t* rgba, int repeats) {
  return impl_->codec->addPicture(rgba, repeats);
}

bool VideoEncoder::addSound(std::span<const float> interleaved) {
  return impl_->codec->addSound(interleaved);
}

bool VideoEncoder::finish() {
  return impl_->codec->finish();
}

const std::string& VideoEncoder::error() const {
  return impl_->codec->error();
}

int64_t VideoEncoder::pictures() const {
  return impl_->codec->pictures();
}

}  // namespace engine::video
