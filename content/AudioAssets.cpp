#include "content/AudioAssets.h"

#include <cstdlib>
#include <filesystem>

#include "content/audio/ClipCatalogue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace content {
namespace {

// A player's FLAC or Ogg Vorbis file of the clip's name takes the place of the generated WAV,
// which the build writes again whenever the synthesiser changes.
std::string clipFile(const std::string& assetDir, const std::string& name) {
  const std::string stem = assetDir + "/audio/" + name;
  std::error_code ec;
  for (const char* extension : {".flac", ".ogg"})
    if (std::filesystem::exists(stem + extension, ec)) return stem + extension;
  return stem + ".wav";
}

}  // namespace

std::string assetDirectory() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An installed game reads its own data only, whatever the environment says, so a tree
  // moved anywhere keeps working and never reaches into a build or source tree.
  if (!ec) {
    const fs::path installed = (exe.parent_path() / WR_DATA_FROM_BIN).lexically_normal();
    std::error_code missing;
    if (fs::is_directory(installed, missing)) return installed.string();
  }
  if (const char* env = std::getenv("WAKERIDER_ASSETS"); env && *env) return env;
  if (ec) return "assets";
  return (exe.parent_path().parent_path() / "assets").string();
}

void loadAudioClips(engine::audio::AudioSystem& audio, const std::string& assetDir) {
  // A run that plays no sound needs only each clip's length (playback still follows game
  // time): it keeps no samples, but refuses and warns of the same files as a run that plays.
  const bool decode = audio.device().needsSamples();
  for (const audio::ClipRecipe& recipe : audio::clipCatalogue()) {
    const std::string name(recipe.name);
    if (audio.clip(name) != engine::audio::kNoClip) continue;
    std::string error, warning;
    const std::string file = clipFile(assetDir, name);
    engine::audio::AudioClip clip =
        decode ? engine::audio::AudioClip::load(file, &error, &warning)
               : engine::audio::AudioClip::describe(file, &error, &warning);
    if (!warning.empty()) engine::log::warning(warning);
    if (clip.empty()) {
      engine::log::warning(error + " (using the built-in sound)");
      audio::Sound sound = recipe.make();
      clip = engine::audio::AudioClip::fromSamples(std::move(sound.samples), sound.channels,
                                                   sound.sampleRate, name);
    }
    audio.addClip(clip);
  }
}

}  // namespace content
