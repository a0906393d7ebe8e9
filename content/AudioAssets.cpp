#include "content/AudioAssets.h"

#include <cstdlib>
#include <filesystem>

#include "content/audio/Clips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace content {

std::string assetDirectory() {
  if (const char* env = std::getenv("WAKERIDER_ASSETS"); env && *env) return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  return (exe.parent_path().parent_path() / "assets").string();
}

void loadAudioClips(engine::audio::AudioSystem& audio, const std::string& assetDir) {
  for (const audio::ClipRecipe& recipe : audio::clipCatalogue()) {
    const std::string name(recipe.name);
    if (audio.clip(name) != engine::audio::kNoClip) continue;
    const std::string path = assetDir + "/audio/" + name + ".wav";
    std::string error;
    engine::audio::AudioClip clip = engine::audio::AudioClip::loadWav(path, &error);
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
