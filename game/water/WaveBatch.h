#pragma once
// The wave model's "surface point above (x, z)" for many points at once: the same Gerstner sum,
// distance fade and Newton steps as WaveModel::surfaceAt, laid out for the vector units. Points
// go in blocks of kBlock lanes (structure of arrays), every wave is summed over a whole block
// in one loop, and sine and cosine come from a short polynomial instead of the library calls,
// so the compiler turns each loop into vector code. It agrees with WaveModel::surfaceAt to well
// within a millimetre.
//
//   WaveBatch batch(waves);
//   WaveBatch::Points points;
//   points.resize(n);                      // then fill points.x[i], points.z[i]
//   batch.evaluateParallel(points, t, viewOrigin);
//   // points.y[i]: the water height over (x[i], z[i]); (nx, ny, nz)[i]: the unit normal there
//
// Every point takes the same path whatever block or chunk it lands in, and the kernel is
// built for AVX-512, AVX2 and plain x86-64 with the same bits out of each, so an answer never
// depends on how many threads worked on it or on which processor.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "game/water/WaveModel.h"

namespace WaterSystem {

class WaveBatch {
 public:
  static constexpr size_t kBlock = 16;          // lanes summed together
  // Blocks per worker chunk (1,024 points): fewer points are answered on the calling thread,
  // where the workers would gain nothing.
  static constexpr size_t kParallelGrain = 64;

  // Points and their answers, padded to whole blocks (the padding lanes repeat the last point).
  struct Points {
    std::vector<float> x, z;        // [Units: m] in: world x and z
    std::vector<float> y;           // [Units: m] out: the water height there
    std::vector<float> nx, ny, nz;  // out: the unit surface normal there

    void resize(size_t count);
    size_t size() const { return count_; }
    size_t blocks() const { return x.size() / kBlock; }
    // Copies the last point into the padding lanes (after x and z are filled).
    void pad();

   private:
    size_t count_ = 0;
  };

  WaveBatch();
  explicit WaveBatch(std::span<const GerstnerWave> waves);
  size_t waveCount() const;

  // Answers blocks [firstBlock, endBlock) of `points` for time `t` [Units: s] with the waves
  // faded by distance from `viewOrigin` (x, z) as WaveModel does.
  void evaluate(Points& points, size_t firstBlock, size_t endBlock, float t,
                glm::vec2 viewOrigin) const;
  // Every block, on this thread.
  void evaluate(Points& points, float t, glm::vec2 viewOrigin) const;
  // Every block, in chunks over the worker threads (and this one); returns when all are done.
  void evaluateParallel(Points& points, float t, glm::vec2 viewOrigin) const;

  struct Table;

 private:
  std::shared_ptr<const Table> table_;  // shared by copies: it never changes once built
};

}  // namespace WaterSystem
