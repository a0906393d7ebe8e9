// Sound files from anywhere (a player may drop any file in place of a clip): the reader takes
// the file or refuses it with one printable line naming it, and a clip it takes is playable,
// with every sample a number within full scale.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void checkLine(const std::string& line) {
  check(line.rfind("fuzz.wav: ", 0) == 0);
  for (char c : line) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

}  // namespace

// libsndfile (Debian's 1.2.0) leaves an Ogg stream's Vorbis header block behind when the
// stream turns out broken: a few kilobytes once per refused clip, and not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:vorbis_info_init\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error, warning;
  const engine::audio::AudioClip clip =
      engine::audio::AudioClip::decode(std::span(data, size), "fuzz.wav", &error, &warning);
  if (clip.empty()) {
    checkLine(error);
    check(warning.empty());
    return 0;
  }
  check(clip.channels() == 1 || clip.channels() == 2);
  check(clip.sampleRate() > 0);
  check(clip.samples().size() == clip.frames() * static_cast<size_t>(clip.channels()));
  for (float v : clip.samples()) check(std::isfinite(v) && std::abs(v) <= 1.0f);
  if (!warning.empty()) checkLine(warning);
  return 0;
}
