#include "game/water/WaveBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/jobs/JobSystem.h"

namespace WaterSystem {

// The waves, one array per quantity.
struct WaveBatch::Table {
  std::vector<float> dirX, dirZ, amplitude, number, speed, steepness;
  std::vector<float> originX, originZ, fadeStart, fadeInvRange;
  std::vector<uint8_t> omni;
};

namespace {

constexpr size_t B = WaveBatch::kBlock;

// The lane loops below become vector code: their selects pick between values computed on both
// sides, and this file is built without errno for sqrt, without trapping math and without
// contracting a multiply and an add into one (see game/CMakeLists.txt). None of that changes a
// result, so every point gets the same bits on every x86-64 whichever of the kernel's
// instruction sets runs.
#define WR_LANES [[gnu::always_inline]] inline

// sin and cos of x together, to a few parts in 10^7 for |x| up to some 50,000 rad (hours of
// game time on the longest swell): x is brought into [-pi/4, pi/4] around the nearest quarter
// turn, in three steps, and both are polynomials there.
WR_LANES void sinCos(float x, float& s, float& c) {
  constexpr float kTwoOverPi = 0.636619772367581343f;
  constexpr float kRound = 12582912.0f;  // 1.5 * 2^23: adding it rounds to a whole number
  constexpr float kP1 = 1.5703125f, kP2 = 4.837512969970703125e-4f, kP3 = 7.549789948768648e-8f;
  const float quarter = (x * kTwoOverPi + kRound) - kRound;
  const int32_t q = int32_t(quarter);
  const float r = ((x - quarter * kP1) - quarter * kP2) - quarter * kP3;
  const float r2 = r * r;
  const float sr =
      r + r * r2 * (-1.6666654611e-1f + r2 * (8.3321608736e-3f + r2 * -1.9515295891e-4f));
  const float cr =
      1.0f - 0.5f * r2 +
      r2 * r2 *
          (4.166664568298827e-2f + r2 * (-1.388731625493765e-3f + r2 * 2.443315711809948e-5f));
  // Quarter turns: (sin, cos) goes (s, c) -> (c, -s) -> (-s, -c) -> (-c, s).
  const bool swap = (q & 1) != 0;
  const float sinAbs = swap ? cr : sr;
  const float cosAbs = swap ? sr : cr;
  s = (q & 2) != 0 ? -sinAbs : sinAbs;
  c = ((q + 1) & 2) != 0 ? -cosAbs : cosAbs;
}

// The displacement and the surface's slopes along x and z for one block, as in
// WaveModel::displace.
struct Sums {
  float ox[B], oy[B], oz[B];  // offset
  float xx[B], xy[B], xz[B];  // along x
  float zx[B], zy[B], zz[B];  // along z
};

// kFull: also the height and its slopes (for the answer), not only what a Newton step needs.
template <bool kFull>
WR_LANES void displace(const WaveBatch::Table& w, const float* px, const float* pz, float t,
                       glm::vec2 view, Sums& s) {
  float distance[B];
  for (size_t l = 0; l < B; ++l) {
    const float dx = px[l] - view.x, dz = pz[l] - view.y;
    distance[l] = std::sqrt(dx * dx + dz * dz);
    s.ox[l] = s.oy[l] = s.oz[l] = 0.0f;
    s.xx[l] = 1.0f, s.xy[l] = s.xz[l] = 0.0f;
    s.zx[l] = s.zy[l] = 0.0f, s.zz[l] = 1.0f;
  }
  for (size_t i = 0; i < w.amplitude.size(); ++i) {
    const float k = w.number[i], ct = w.speed[i] * t, amp = w.amplitude[i], steep = w.steepness[i];
    const float fadeStart = w.fadeStart[i], fadeInv = w.fadeInvRange[i];
    float dirX[B], dirZ[B], along[B];
    if (w.omni[i]) {
      const float cx = w.originX[i], cz = w.originZ[i];
      for (size_t l = 0; l < B; ++l) {
        const float rx = px[l] - cx, rz = pz[l] - cz;
        const float r = std::sqrt(rx * rx + rz * rz);
        const bool away = r > 1e-4f;
        const float inv = 1.0f / (away ? r : 1.0f);
        const float ux = rx * inv, uz = rz * inv;
        dirX[l] = away ? ux : 0.0f;
        dirZ[l] = away ? uz : 1.0f;
        along[l] = r;
      }
    } else {
      const float dx = w.dirX[i], dz = w.dirZ[i];
      for (size_t l = 0; l < B; ++l) {
        dirX[l] = dx;
        dirZ[l] = dz;
        along[l] = dx * px[l] + dz * pz[l];
      }
    }
    for (size_t l = 0; l < B; ++l) {
      const float share = (distance[l] - fadeStart) * fadeInv;
      const float above = share < 0.0f ? 0.0f : share;
      const float u = above > 1.0f ? 1.0f : above;
      const float a = amp * (1.0f - u * u * (3.0f - 2.0f * u));
      float sf, cf;
      sinCos(k * (along[l] - ct), sf, cf);
      const float q = steep * a;
      const float dx = dirX[l], dz = dirZ[l];
      const float kq = k * q;
      s.ox[l] += q * dx * cf;
      s.oz[l] += q * dz * cf;
      s.xx[l] += -kq * dx * dx * sf;
      s.xz[l] += -kq * dx * dz * sf;
      s.zx[l] += -kq * dx * dz * sf;
      s.zz[l] += -kq * dz * dz * sf;
      if constexpr (kFull) {
        const float ka = k * a;
        s.oy[l] += a * sf;
        s.xy[l] += ka * dx * cf;
        s.zy[l] += ka * dz * cf;
      }
    }
  }
}

WR_LANES void evaluateBlock(const WaveBatch::Table& w, WaveBatch::Points& points, size_t block,
                            float t, glm::vec2 view) {
  const size_t first = block * B;
  const float* x = points.x.data() + first;
  const float* z = points.z.data() + first;
  float px[B], pz[B];
  std::copy(x, x + B, px);
  std::copy(z, z + B, pz);
  Sums s;
  displace<false>(w, px, pz, t, view, s);
  // Newton steps toward the undisplaced point the waves carry onto (x, z), as many as the
  // wave model takes.
  for (int i = 0; i < WaveModel::kSurfaceIterations; ++i) {
    for (size_t l = 0; l < B; ++l) {
      const float mx = px[l] + s.ox[l] - x[l], mz = pz[l] + s.oz[l] - z[l];
      const float det = s.xx[l] * s.zz[l] - s.zx[l] * s.xz[l];
      const bool flat = std::abs(det) < 1e-4f;
      const float inv = 1.0f / (flat ? 1.0f : det);
      const float stepX = (s.zz[l] * mx - s.zx[l] * mz) * inv;
      const float stepZ = (-s.xz[l] * mx + s.xx[l] * mz) * inv;
      px[l] -= flat ? mx : stepX;
      pz[l] -= flat ? mz : stepZ;
    }
    if (i + 1 < WaveModel::kSurfaceIterations)
      displace<false>(w, px, pz, t, view, s);
    else
      displace<true>(w, px, pz, t, view, s);
  }
  float* y = points.y.data() + first;
  float* nx = points.nx.data() + first;
  float* ny = points.ny.data() + first;
  float* nz = points.nz.data() + first;
  for (size_t l = 0; l < B; ++l) {
    // cross(along z, along x)
    const float cx = s.zy[l] * s.xz[l] - s.zz[l] * s.xy[l];
    const float cy = s.zz[l] * s.xx[l] - s.zx[l] * s.xz[l];
    const float cz = s.zx[l] * s.xy[l] - s.zy[l] * s.xx[l];
    const float inv = 1.0f / std::sqrt(cx * cx + cy * cy + cz * cz);
    y[l] = s.oy[l];
    nx[l] = cx * inv;
    ny[l] = cy * inv;
    nz[l] = cz * inv;
  }
}

// Built once per instruction set, the best one the processor has picked when the program loads.
#define WR_EVERY_INSTRUCTION_SET [[gnu::target_clones("avx512f", "avx2", "default")]]
WR_EVERY_INSTRUCTION_SET void evaluateBlocks(const WaveBatch::Table& w, WaveBatch::Points& points,
                                             size_t first, size_t end, float t, glm::vec2 view) {
  for (size_t b = first; b < end; ++b) evaluateBlock(w, points, b, t, view);
}

}  // namespace

void WaveBatch::Points::resize(size_t count) {
  count_ = count;
  const size_t padded = (count + B - 1) / B * B;
  for (std::vector<float>* v : {&x, &z, &y, &nx, &ny, &nz}) v->resize(padded);
}

void WaveBatch::Points::pad() {
  if (count_ == 0) return;
  std::fill(x.begin() + ptrdiff_t(count_), x.end(), x[count_ - 1]);
  std::fill(z.begin() + ptrdiff_t(count_), z.end(), z[count_ - 1]);
}

WaveBatch::WaveBatch() : table_(std::make_shared<Table>()) {}

WaveBatch::WaveBatch(std::span<const GerstnerWave> waves) {
  auto table = std::make_shared<Table>();
  Table& w = *table;
  for (const GerstnerWave& g : waves) {
    w.dirX.push_back(g.direction.x);
    w.dirZ.push_back(g.direction.y);
    w.amplitude.push_back(g.amplitude);
    w.number.push_back(g.number());
    w.speed.push_back(g.speed());
    w.steepness.push_back(g.steepness);
    w.originX.push_back(g.origin.x);
    w.originZ.push_back(g.origin.y);
    const float start = WaveModel::kFadeStart * g.wavelength;
    w.fadeStart.push_back(start);
    w.fadeInvRange.push_back(1.0f / (WaveModel::kFadeEnd * g.wavelength - start));
    w.omni.push_back(g.omni ? 1 : 0);
  }
  table_ = std::move(table);
}

size_t WaveBatch::waveCount() const {
  return table_->amplitude.size();
}

void WaveBatch::evaluate(Points& points, size_t firstBlock, size_t endBlock, float t,
                         glm::vec2 viewOrigin) const {
  evaluateBlocks(*table_, points, firstBlock, endBlock, t, viewOrigin);
}

void WaveBatch::evaluate(Points& points, float t, glm::vec2 viewOrigin) const {
  evaluate(points, 0, points.blocks(), t, viewOrigin);
}

void WaveBatch::evaluateParallel(Points& points, float t, glm::vec2 viewOrigin) const {
  engine::jobs::parallelFor(points.blocks(), kParallelGrain, [&](size_t begin, size_t end) {
    evaluate(points, begin, end, t, viewOrigin);
  });
}

}  // namespace WaterSystem
