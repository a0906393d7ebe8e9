#pragma once
// The sea's waves: one set of Gerstner waves, summed by the sea's vertex shader to draw the
// water and by the wave sampler to float things on it. Both sides use the formula written
// here (C++ in WaveModel.cpp, GLSL in glsl() beside it), so what floats sits on what is drawn.
//
// A wave i moves the undisplaced water point p = (x, z) at time t to
//
//   p + (Q_i a_i w_i d cos f, a_i w_i sin f, ...) with f = k_i (s - c_i t),
//
// k_i = 2 pi / wavelength, c_i = sqrt(g / k_i) (deep water), s = dot(d, p) for a wave running
// along d, or s = |p - origin| with d = (p - origin) / s for rings spreading from an origin;
// Q_i the steepness (0 round swells, 1 the sharpest crest), and w_i the distance fade: a wave
// flattens out between kFadeStart and kFadeEnd of its own wavelengths away from the view origin
// (the main camera's x, z), where the sea's grid is too coarse to draw it. The sampler applies
// the same fade, so far water is calm on both sides alike.
//
// Generated waves (WaterSurfaceData::_customWaves false), from BasicWaves and the seed:
//   - a private generator seeded with randomSeed (never the game's own random stream);
//   - wave 0 runs exactly along `direction` with the full `wavelength`; wave i of n is
//     wavelength * (1 - 0.7 i / (n - 1)) * U[0.9, 1.1] long and runs at
//     direction + U[-1, 1] * (20 + 40 i / (n - 1)) degrees;
//   - amplitudes are in proportion to wavelength (all waves alike in slope) and add up to
//     `amplitude`, so the highest possible crest stands `amplitude` above the mean sea;
//   - steepness Q_i = min(1, kGather / (n k_i a_i)): the waves together never fold the surface.
// The waves are ordered longest first, so a picture that sums fewer (a low quality level) drops
// the shortest chop. Hand-made waves (_customWaves) keep their order and get the same steepness
// rule.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "game/water/WaterData.h"

namespace WaterSystem {

struct GerstnerWave {
  glm::vec2 direction{0.0f, 1.0f};  // unit (x, z) of travel; rings use their own
  float amplitude = 0.0f;           // [Units: m] [Limit: >= 0]
  float wavelength = 1.0f;          // [Units: m] [Limit: > 0]
  float steepness = 0.0f;           // [Limit: 0..1]
  glm::vec2 origin{0.0f};           // [Units: m] the centre of rings
  bool omni = false;                // rings spreading from `origin`

  float number() const;  // k [Units: 1/m]
  float speed() const;   // c [Units: m/s] deep-water phase speed
};

// A point of the surface and the surface's unit normal there.
struct SurfaceSample {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

class WaveModel {
 public:
  static constexpr int kMaxWaves = 12;
  static constexpr float kGravity = 9.81f;        // [Units: m/s^2]
  static constexpr float kGather = 0.8f;          // [Limit: < 1] summed crest sharpness
  static constexpr float kFadeStart = 8.0f;       // [Units: wavelengths] full wave inside this
  static constexpr float kFadeEnd = 16.0f;        // [Units: wavelengths] flat beyond this
  static constexpr int kSurfaceIterations = 3;    // Newton steps of surfaceAt()

  // The waves of a sea: the hand-made ones or the generated ones (at most kMaxWaves).
  static std::vector<GerstnerWave> waves(const Data::WaterSurfaceData& data);
  static std::vector<GerstnerWave> generate(const Data::BasicWaves& basic, int32_t seed);
  static std::vector<GerstnerWave> fromCustom(const std::vector<Data::Wave>& custom);

  // The wave's share at `distance` metres from the view origin: 1 near, 0 far.
  static float fade(const GerstnerWave& wave, float distance);

  // Where the undisplaced point (x, 0, z) goes at time t (as the sea's vertex shader moves it),
  // and the normal there.
  static SurfaceSample displace(std::span<const GerstnerWave> waves, glm::vec2 xz, float t,
                                glm::vec2 viewOrigin);
  // The same with the surface's tangents along undisplaced x and z (unnormalised).
  static SurfaceSample displace(std::span<const GerstnerWave> waves, glm::vec2 xz, float t,
                                glm::vec2 viewOrigin, glm::vec3* tangentX, glm::vec3* tangentZ);
  // The surface point straight above or below world (x, z) (its y the water height there) and
  // the normal: the undisplaced point that the waves carry onto (x, z), found by Newton steps.
  static SurfaceSample surfaceAt(std::span<const GerstnerWave> waves, glm::vec2 xz, float t,
                                 glm::vec2 viewOrigin);

  // The GLSL of the same formula, for a vertex shader: declares the uniforms below and
  //   void wrWaves(vec2 p, float t, out vec3 offset, out vec3 normal, out float crest)
  // (crest: the height over the summed amplitude, 0 trough .. 1 top). Waves past
  // `_WaveCount` are skipped.
  static const char* glsl();
  // Uniform values for glsl(): `_Wave<i>` = (direction x, direction z, amplitude, wavelength),
  // `_WaveShape<i>` = (steepness, omni, origin x, origin z), `_WaveCount`, `_WaveView` =
  // (view origin x, view origin z, kFadeStart, kFadeEnd).
  struct Uniforms {
    glm::vec4 wave[kMaxWaves];
    glm::vec4 shape[kMaxWaves];
    float count;
    glm::vec4 view;
    float amplitudeSum;  // `_WaveAmplitude`
  };
  // `count`: how many of the waves the picture sums (a quality level's choice); the rest stay 0.
  static Uniforms uniforms(std::span<const GerstnerWave> waves, int count, glm::vec2 viewOrigin);
  static const char* waveUniformName(int i);
  static const char* shapeUniformName(int i);
};

}  // namespace WaterSystem
