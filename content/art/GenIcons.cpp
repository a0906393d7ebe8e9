// wr_gen_icons <outdir> <name> <size>...: writes the game's icon as
// <outdir>/<size>x<size>/apps/<name>.png for each size, the icon theme's layout. Runs at
// build time.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stb_image_write.h>

#include "content/art/GameIcon.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: wr_gen_icons <outdir> <name> <size>...\n");
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    // atoi gives 0 for text that is not a number, so the range check below rejects that too.
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "wr_gen_icons: size '%s': expected 16 to 1024\n", argv[i]);
      return 2;
    }
    const std::string side = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
    std::error_code ec;
    // A folder that already exists is no error. A real failure is kept in ec and reported below,
    // where it also stops the write from being tried.
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / (std::string(argv[2]) + ".png")).string();
    const auto rgba = content::paintGameIcon(size);
    // Rows are packed without padding, hence the stride of size * 4. Icons written for earlier
    // sizes stay on disk when a later one fails.
    if (ec || !stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4)) {
      std::fprintf(stderr, "wr_gen_icons: %s: cannot write the file\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
