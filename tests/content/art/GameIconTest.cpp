#include "content/art/GameIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

struct Pixel {
  double r, g, b, a;
};

Pixel at(const std::vector<uint8_t>& rgba, int size, int x, int y) {
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * size + x) * 4;
  return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

// Each size is the same picture: the large one averaged down to a small one's pixels stays
// close to what the small one paints itself (an edge or shape sized in pixels would not).
TEST(GameIcon, EverySizeShowsTheSamePictureInARoundedTile) {
  const int large = 256;
  const auto big = content::paintGameIcon(large);
  ASSERT_EQ(big.size(), size_t(large) * large * 4);
  for (int small : {32, 48, 64, 128}) {
    const auto icon = content::paintGameIcon(small);
    ASSERT_EQ(icon.size(), size_t(small) * small * 4);
    // Outside the rounded tile's corners: transparent; its middle: opaque.
    EXPECT_EQ(at(icon, small, 0, 0).a, 0.0) << small;
    EXPECT_EQ(at(icon, small, small - 1, small - 1).a, 0.0) << small;
    EXPECT_EQ(at(icon, small, small / 2, small / 2).a, 1.0) << small;
    double error = 0.0;
    for (int y = 0; y < small; ++y)
      for (int x = 0; x < small; ++x) {
        // The big pixels under this small one, premultiplied and averaged.
        const double x0 = double(x) * large / small, x1 = double(x + 1) * large / small;
        const double y0 = double(y) * large / small, y1 = double(y + 1) * large / small;
        Pixel sum{0, 0, 0, 0};
        int n = 0;
        for (int by = int(y0); by < int(std::ceil(y1)); ++by)
          for (int bx = int(x0); bx < int(std::ceil(x1)); ++bx, ++n) {
            const Pixel p = at(big, large, bx, by);
            sum = {sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a};
          }
        const Pixel s = at(icon, small, x, y);
        error += std::abs(sum.r / n - s.r * s.a) + std::abs(sum.g / n - s.g * s.a) +
                 std::abs(sum.b / n - s.b * s.a) + std::abs(sum.a / n - s.a);
      }
    EXPECT_LT(error / (small * small * 4), 0.015) << small << " px against " << large << " px";
  }
}

}  // namespace
