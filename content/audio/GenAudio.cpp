// wr_gen_audio <outdir>: renders every clip of the catalogue into <outdir>/<name>.wav.
// Runs at build time; the game loads the files, so a user can replace any of them.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "content/audio/ClipCatalogue.h"
#include "engine/audio/SoundFile.h"

int main(int argc, char** argv) {
  using namespace content::audio;
  if (argc != 2) {
    std::fprintf(stderr, "usage: wr_gen_audio <outdir>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "wr_gen_audio: %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  // Clips are independent: render them side by side (each has its own fixed seeds, so the
  // bytes do not depend on scheduling).
  std::vector<std::future<std::string>> jobs;
  for (const ClipRecipe& clip : clipCatalogue()) {
    jobs.push_back(std::async(std::launch::async, [&clip, &dir] {
      std::string error;
      const Sound sound = clip.make();
      const std::string path = (dir / (std::string(clip.name) + ".wav")).string();
      const bool ok = engine::audio::writeSoundFile(path, sound.samples, sound.channels,
                                                    sound.sampleRate, &error);
      return ok ? std::string() : error;
    }));
  }
  int failures = 0;
  for (auto& job : jobs) {
    const std::string error = job.get();
    if (!error.empty()) {
      std::fprintf(stderr, "wr_gen_audio: %s\n", error.c_str());
      ++failures;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("wr_gen_audio: %zu clips in %s (%.2f s)\n", clipCatalogue().size(), dir.c_str(),
              seconds);
  return failures == 0 ? 0 : 1;
}
