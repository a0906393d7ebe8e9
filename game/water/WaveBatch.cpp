#include "game/water/WaveBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/jobs/JobSystem.h"

namespace WaterSystem {

namespace {

constexpr size_t B = WaveBatch::kBlock;

// sin and cos of x together, to a few parts in 10^7 for |x| up to some 50,000 rad (hours of
// game time on the longest swell): x is brought into [-pi/4, pi/4] around the nearest quarter
// turn, in three exact-ish steps, and both are polynomials there. No branch, no library call,
// so a loop over lanes that calls it becomes vector code.
inline void sinCos(float x, float& s, float& c) {
  constexpr float kTwoOverPi = 0.636619772367581343f;
  constexpr float kRound = 12582912.0f;  // 1.5 * 2^23: adding it rounds to a whole number
  constexpr float kP1 = 1.5703125f, kP2 = 4.837512969970703125e-4f, kP3 = 7.549789948768648e-8f;
  const float quarter = (x * kTwoOverPi + kRound) - kRound;
  const int32_t q = int32_t(quarter);
  const float r = ((x - quarter * kP1) - quarter * kP2) - quarter * kP3;
  const float r2 = r * r;
  const float sr = r + r * r2 * (-1.6666654611e-1f + r2 * (8.3321608736e-3f + r2 * -1.9515295891e-4f));
  const float cr = 1.0f - 0.5f * r2 +
                   r2 * r2 * (4.166664568298827e-2f + r2 * (-1.388731625493765e-3f + r2 * 2.443315711809948e-5f));
  // Quarter turns: (sin, cos) goes (s, c) -> (c, -s) -> (-s, -c) -> (-c, s).
  const bool swap = (q & 1) != 0;
  const float sinAbs = swap ? cr : sr;
  const float cosAbs = swap ? sr : cr;
  s = (q & 2) != 0 ? -sinAbs : sinAbs;
  c = ((q + 1) & 2) != 0 ? -cosAbs : cosAbs;
}

}  // namespace

// The displacement and the surface's slopes along x and z for one block, as in
// WaveModel::displace.
struct WaveBatch::Sums {
  float ox[B], oy[B], oz[B];  // offset
  float xx[B], xy[B], xz[B];  // along x
  float zx[B], zy[B], zz[B];  // along z
};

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

WaveBatch::WaveBatch(std::span<const GerstnerWave> waves) {
  for (const GerstnerWave& w : waves) {
    dirX_.push_back(w.direction.x);
    dirZ_.push_back(w.direction.y);
    amplitude_.push_back(w.amplitude);
    number_.push_back(w.number());
    speed_.push_back(w.speed());
    steepness_.push_back(w.steepness);
    originX_.push_back(w.origin.x);
    originZ_.push_back(w.origin.y);
    const float start = WaveModel::kFadeStart * w.wavelength;
    fadeStart_.push_back(start);
    fadeInvRange_.push_back(1.0f / (WaveModel::kFadeEnd * w.wavelength - start));
    omni_.push_back(w.omni);
  }
}

void WaveBatch::displace(const float* px, const float* pz, float t, glm::vec2 view,
                         Sums& s) const {
  float distance[B];
  for (size_t l = 0; l < B; ++l) {
    const float dx = px[l] - view.x, dz = pz[l] - view.y;
    distance[l] = std::sqrt(dx * dx + dz * dz);
    s.ox[l] = s.oy[l] = s.oz[l] = 0.0f;
    s.xx[l] = 1.0f, s.xy[l] = s.xz[l] = 0.0f;
    s.zx[l] = s.zy[l] = 0.0f, s.zz[l] = 1.0f;
  }
  for (size_t w = 0; w < amplitude_.size(); ++w) {
    const float k = number_[w], ct = speed_[w] * t, amp = amplitude_[w], steep = steepness_[w];
    const float fadeStart = fadeStart_[w], fadeInv = fadeInvRange_[w];
    float dirX[B], dirZ[B], along[B];
    if (omni_[w]) {
      const float cx = originX_[w], cz = originZ_[w];
      for (size_t l = 0; l < B; ++l) {
        const float rx = px[l] - cx, rz = pz[l] - cz;
        const float r = std::sqrt(rx * rx + rz * rz);
        const bool away = r > 1e-4f;
        const float inv = 1.0f / (away ? r : 1.0f);
        dirX[l] = away ? rx * inv : 0.0f;
        dirZ[l] = away ? rz * inv : 1.0f;
        along[l] = r;
      }
    } else {
      const float dx = dirX_[w], dz = dirZ_[w];
      for (size_t l = 0; l < B; ++l) {
        dirX[l] = dx;
        dirZ[l] = dz;
        along[l] = dx * px[l] + dz * pz[l];
      }
    }
    for (size_t l = 0; l < B; ++l) {
      const float u = std::clamp((distance[l] - fadeStart) * fadeInv, 0.0f, 1.0f);
      const float a = amp * (1.0f - u * u * (3.0f - 2.0f * u));
      float sf, cf;
      sinCos(k * (along[l] - ct), sf, cf);
      const float q = steep * a;
      const float dx = dirX[l], dz = dirZ[l];
      s.ox[l] += q * dx * cf;
      s.oy[l] += a * sf;
      s.oz[l] += q * dz * cf;
      const float ka = k * a, kq = k * q;
      s.xx[l] += -kq * dx * dx * sf;
      s.xy[l] += ka * dx * cf;
      s.xz[l] += -kq * dx * dz * sf;
      s.zx[l] += -kq * dx * dz * sf;
      s.zy[l] += ka * dz * cf;
      s.zz[l] += -kq * dz * dz * sf;
    }
  }
}

void WaveBatch::evaluateBlock(Points& points, size_t block, float t, glm::vec2 view) const {
  const size_t first = block * B;
  const float* x = points.x.data() + first;
  const float* z = points.z.data() + first;
  float px[B], pz[B];
  std::copy(x, x + B, px);
  std::copy(z, z + B, pz);
  Sums s;
  displace(px, pz, t, view, s);
  // Newton steps toward the undisplaced point the waves carry onto (x, z).
  for (int i = 0; i < WaveModel::kSurfaceIterations; ++i) {
    for (size_t l = 0; l < B; ++l) {
      const float mx = px[l] + s.ox[l] - x[l], mz = pz[l] + s.oz[l] - z[l];
      const float det = s.xx[l] * s.zz[l] - s.zx[l] * s.xz[l];
      const bool flat = std::abs(det) < 1e-4f;
      const float inv = 1.0f / (flat ? 1.0f : det);
      px[l] -= flat ? mx : (s.zz[l] * mx - s.zx[l] * mz) * inv;
      pz[l] -= flat ? mz : (-s.xz[l] * mx + s.xx[l] * mz) * inv;
    }
    displace(px, pz, t, view, s);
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

void WaveBatch::evaluate(Points& points, size_t firstBlock, size_t endBlock, float t,
                         glm::vec2 viewOrigin) const {
  for (size_t b = firstBlock; b < endBlock; ++b) evaluateBlock(points, b, t, viewOrigin);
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
