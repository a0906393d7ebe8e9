// wr_gen_caustics <outdir>: writes the caustic pattern to <outdir>/caustics.png. Runs at
// build time; the game loads the file, so a user can replace it.
#include <cstdio>
#include <filesystem>

#include <stb_image_write.h>

#include "content/water/CausticPattern.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wr_gen_caustics <outdir>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "wr_gen_caustics: %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  const content::CausticPatternSettings settings;
  const std::vector<uint8_t> rgba = content::causticPattern(settings);
  const std::string path = (dir / "caustics.png").string();
  if (!stbi_write_png(path.c_str(), settings.size, settings.size, 4, rgba.data(),
                      settings.size * 4)) {
    std::fprintf(stderr, "wr_gen_caustics: %s: cannot write the file\n", path.c_str());
    return 1;
  }
  return 0;
}
