/*
 * Turns a sea's settings into a list of Gerstner waves and sums that list into positions, normals
 * and tangents of the water surface. waves() picks one of two builders, and both end in
 * assignSteepness(), which needs the final amplitudes and wavelengths. displace() moves one
 * undisplaced point, and surfaceAt() runs it repeatedly to invert that motion for a fixed world
 * position. uniforms() and the two name tables hand the same waves to the shader text in glsl(),
 * whose formula has to change together with displace(). No state is kept between calls.
 */
#include "game/water/WaveModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathConstants.h"

namespace WaterSystem {

namespace {

constexpr float kTwoPi = 2.0f * engine::math::kPi;

// splitmix32: a small private generator, so that the sea's waves never take numbers from the
// game's own random stream (which would change every race).
class WaveRandom {
 public:
  explicit WaveRandom(int32_t seed) : state_(uint32_t(seed)) {}
  // U[-1, 1]
  float signedUnit() { return float(next() >> 8) / float(1u << 24) * 2.0f - 1.0f; }

 private:
  // Only the counter is stored; the scrambling works on the copy z, and unsigned wraparound is
  // intended. signedUnit() keeps the top 24 bits because a float holds them exactly.
  uint32_t next() {
    uint32_t z = (state_ += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
  }
  uint32_t state_;
};

// Degrees turn from +z toward +x: 0 gives (0, 1) and 90 gives (1, 0).
glm::vec2 headingOf(float degrees) {
  const float r = degrees * engine::math::kPi / 180.0f;
  return {std::sin(r), std::cos(r)};
}

void assignSteepness(std::vector<GerstnerWave>& waves) {
  const float n = float(std::max<size_t>(waves.size(), 1));
  for (GerstnerWave& w : waves) {
    const float ka = w.number() * w.amplitude;
    w.steepness = ka > 0.0f ? std::min(1.0f, WaveModel::kGather / (n * ka)) : 0.0f;
  }
}

}  // namespace

// The floor keeps k finite for a zero or negative wavelength.
float GerstnerWave::number() const { return kTwoPi / std::max(wavelength, 1e-3f); }
// Longer waves run faster: about 3.95 m/s at 10 m and twice that at 40 m.
float GerstnerWave::speed() const { return std::sqrt(WaveModel::kGravity / number()); }

std::vector<GerstnerWave> WaveModel::waves(const Data::WaterSurfaceData& data) {
  return data._customWaves ? fromCustom(data._waves)
                           : generate(data._basicWaveSettings, data.randomSeed);
}

std::vector<GerstnerWave> WaveModel::generate(const Data::BasicWaves& basic, int32_t seed) {
  const int n = std::clamp(basic.numWaves, 0, kMaxWaves);
  std::vector<GerstnerWave> out;
  // Leaving here also keeps lengthSum above zero for the division below.
  if (n == 0 || basic.wavelength <= 0.0f) return out;
  WaveRandom random(seed);
  float lengthSum = 0.0f;
  for (int i = 0; i < n; ++i) {
    // Runs from 0 for the first wave to 1 for the last; a single wave would otherwise compute 0 /
    // 0.
    const float u = n > 1 ? float(i) / float(n - 1) : 0.0f;
    GerstnerWave w;
    // Draw both numbers for every wave, so wave i is the same whatever the count after it.
    const float lengthJitter = 1.0f + 0.1f * random.signedUnit();
    const float turn = random.signedUnit() * (20.0f + 40.0f * u);
    // For a wavelength of 20 and n = 3 the lengths before jitter are 20, 13 and 6.
    w.wavelength = i == 0 ? basic.wavelength : basic.wavelength * (1.0f - 0.7f * u) * lengthJitter;
    w.direction = headingOf(i == 0 ? basic.direction : basic.direction + turn);
    lengthSum += w.wavelength;
    out.push_back(w);
  }
  // Needs a second pass because the shares depend on the total length. Lengths 20, 13 and 6 with
  // amplitude 1 give about 0.51, 0.33 and 0.15.
  for (GerstnerWave& w : out) w.amplitude = std::max(basic.amplitude, 0.0f) * w.wavelength / lengthSum;
  // Jitter can put neighbours out of order: with 12 waves, wave 1 can reach 0.936 * 1.1 = 1.03
  // times the length of wave 0.
  std::stable_sort(out.begin(), out.end(), [](const GerstnerWave& a, const GerstnerWave& b) {
    return a.wavelength > b.wavelength;
  });
  assignSteepness(out);
  return out;
}

std::vector<GerstnerWave> WaveModel::fromCustom(const std::vector<Data::Wave>& custom) {
  std::vector<GerstnerWave> out;
  for (const Data::Wave& c : custom) {
    // Entries past the limit are dropped in list order, since the uniform arrays hold kMaxWaves.
    if (int(out.size()) == kMaxWaves) break;
    GerstnerWave w;
    w.amplitude = std::max(c.amplitude, 0.0f);
    w.wavelength = std::max(c.wavelength, 1e-3f);
    w.direction = headingOf(c.direction);
    w.origin = c.origin;
    w.omni = c.onmiDir > 0.5f;
    out.push_back(w);
  }
  assignSteepness(out);
  return out;
}

// A smoothstep turned upside down. A 10 m wave is whole up to 80 m, half at 120 m and gone from
// 160 m. The wavelength must be above zero, or b - a vanishes.
float WaveModel::fade(const GerstnerWave& wave, float distance) {
  const float a = kFadeStart * wave.wavelength, b = kFadeEnd * wave.wavelength;
  const float x = std::clamp((distance - a) / (b - a), 0.0f, 1.0f);
  return 1.0f - x * x * (3.0f - 2.0f * x);
}

SurfaceSample WaveModel::displace(std::span<const GerstnerWave> waves, glm::vec2 p, float t,
                                  glm::vec2 viewOrigin) {
  return displace(waves, p, t, viewOrigin, nullptr, nullptr);
}

SurfaceSample WaveModel::displace(std::span<const GerstnerWave> waves, glm::vec2 p, float t,
                                  glm::vec2 viewOrigin, glm::vec3* tangentX, glm::vec3* tangentZ) {
  glm::vec3 offset(0.0f);
  // The surface's slopes along x and z, from the derivatives of the sum.
  glm::vec3 alongX(1.0f, 0.0f, 0.0f), alongZ(0.0f, 0.0f, 1.0f);
  // Measured from the undisplaced point, as in the shader, so both fade a wave by the same amount.
  const float distance = glm::length(p - viewOrigin);
  for (const GerstnerWave& w : waves) {
    const float a = w.amplitude * fade(w, distance);
    if (a <= 0.0f) continue;
    glm::vec2 d = w.direction;
    float s;
    if (w.omni) {
      const glm::vec2 r = p - w.origin;
      s = glm::length(r);
      // At the centre of the rings r / s has no direction, so a fixed unit vector stands in.
      d = s > 1e-4f ? r / s : glm::vec2(0.0f, 1.0f);
    } else {
      s = glm::dot(d, p);
    }
    const float k = w.number();
    // Subtracting c * t makes the crests travel toward +d, or outward for rings.
    const float f = k * (s - w.speed() * t);
    const float sf = std::sin(f), cf = std::cos(f);
    // Uses the faded amplitude, so the sideways gathering dies out together with the height.
    const float q = w.steepness * a;
    offset += glm::vec3(q * d.x * cf, a * sf, q * d.y * cf);
    const float ka = k * a, kq = k * q;
    alongX += glm::vec3(-kq * d.x * d.x * sf, ka * d.x * cf, -kq * d.x * d.y * sf);
    alongZ += glm::vec3(-kq * d.x * d.y * sf, ka * d.y * cf, -kq * d.y * d.y * sf);
  }
  SurfaceSample out;
  out.position = glm::vec3(p.x, 0.0f, p.y) + offset;
  // The order of the operands makes the normal point up: on calm water z cross x is (0, 1, 0).
  out.normal = glm::normalize(glm::cross(alongZ, alongX));
  if (tangentX) *tangentX = alongX;
  if (tangentZ) *tangentZ = alongZ;
  return out;
}

SurfaceSample WaveModel::surfaceAt(std::span<const GerstnerWave> waves, glm::vec2 xz, float t,
                                   glm::vec2 viewOrigin) {
  // The waves gather water toward their crests: find the undisplaced point they carry onto xz,
  // by Newton steps on the sideways displacement (its slopes are the tangents' x and z).
  glm::vec2 p = xz;
  glm::vec3 alongX, alongZ;
  SurfaceSample s = displace(waves, p, t, viewOrigin, &alongX, &alongZ);
  for (int i = 0; i < kSurfaceIterations; ++i) {
    const glm::vec2 miss = glm::vec2(s.position.x, s.position.z) - xz;
    // Determinant of the 2x2 matrix of sideways slopes. Steepness from assignSteepness() keeps it
    // at about 0.04 or more; the branch below covers waves with other steepness, where dividing
    // would throw p far away.
    const float det = alongX.x * alongZ.z - alongZ.x * alongX.z;
    if (std::abs(det) < 1e-4f) {
      p -= miss;
    } else {
      // The inverse of that matrix times the miss: the shift of p that cancels the miss if the
      // slopes stay constant.
      p -= glm::vec2(alongZ.z * miss.x - alongZ.x * miss.y, -alongX.z * miss.x + alongX.x * miss.y) /
           det;
    }
    // Gives the next step its slopes and, after the last step, the returned height and normal, so
    // displace() runs kSurfaceIterations + 1 times.
    s = displace(waves, p, t, viewOrigin, &alongX, &alongZ);
  }
  // Drops the small miss left over, so callers get back exactly the x and z they asked for.
  s.position.x = xz.x;
  s.position.z = xz.y;
  return s;
}

WaveModel::Uniforms WaveModel::uniforms(std::span<const GerstnerWave> waves, int count,
                                        glm::vec2 viewOrigin) {
  Uniforms u{};
  // Asking for 20 of 8 waves gives 8, and a negative count gives 0.
  const int n = std::clamp(count, 0, std::min(int(waves.size()), kMaxWaves));
  u.amplitudeSum = 0.0f;
  for (int i = 0; i < n; ++i) {
    const GerstnerWave& w = waves[size_t(i)];
    u.wave[i] = glm::vec4(w.direction.x, w.direction.y, w.amplitude, w.wavelength);
    u.shape[i] = glm::vec4(w.steepness, w.omni ? 1.0f : 0.0f, w.origin.x, w.origin.y);
    // Sums only the waves the picture uses, so the shader's crest value is scaled to what is
    // drawn.
    u.amplitudeSum += w.amplitude;
  }
  for (int i = n; i < kMaxWaves; ++i) {
    // Unused slots get zero amplitude but a unit direction and a nonzero wavelength, so the
    // formula stays finite on them.
    u.wave[i] = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    u.shape[i] = glm::vec4(0.0f);
  }
  u.count = float(n);
  u.view = glm::vec4(viewOrigin.x, viewOrigin.y, kFadeStart, kFadeEnd);
  return u;
}

// The names must match the uniforms declared in glsl(). An index out of range is clamped, so 12
// gives "_Wave11".
const char* WaveModel::waveUniformName(int i) {
  static const char* const names[kMaxWaves] = {"_Wave0", "_Wave1", "_Wave2", "_Wave3",
                                               "_Wave4", "_Wave5", "_Wave6", "_Wave7",
                                               "_Wave8", "_Wave9", "_Wave10", "_Wave11"};
  return names[std::clamp(i, 0, kMaxWaves - 1)];
}

const char* WaveModel::shapeUniformName(int i) {
  static const char* const names[kMaxWaves] = {
      "_WaveShape0", "_WaveShape1", "_WaveShape2", "_WaveShape3", "_WaveShape4", "_WaveShape5",
      "_WaveShape6", "_WaveShape7", "_WaveShape8", "_WaveShape9", "_WaveShape10", "_WaveShape11"};
  return names[std::clamp(i, 0, kMaxWaves - 1)];
}

// The text repeats kMaxWaves as 12 and kGravity as 9.81, so those must be changed here too. It
// uses WR_PI without declaring it; the shader that includes it has to define that first.
const char* WaveModel::glsl() {
  // Line for line the C++ of displace() above.
  return R"(
uniform vec4 _Wave0, _Wave1, _Wave2, _Wave3, _Wave4, _Wave5, _Wave6, _Wave7, _Wave8, _Wave9,
    _Wave10, _Wave11;
uniform vec4 _WaveShape0, _WaveShape1, _WaveShape2, _WaveShape3, _WaveShape4, _WaveShape5,
    _WaveShape6, _WaveShape7, _WaveShape8, _WaveShape9, _WaveShape10, _WaveShape11;
uniform float _WaveCount;
uniform float _WaveAmplitude;
uniform vec4 _WaveView;  // view origin x, z; fade start, end in wavelengths
const float kWaveGravity = 9.81;
// `area`: what a patch of calm water here shrinks (or grows) to, 1 calm; the waves crowd the
// water together toward their crests.
void wrWaves(vec2 p, float t, out vec3 offset, out vec3 normal, out float crest, out float area) {
  vec4 waves[12] = vec4[](_Wave0, _Wave1, _Wave2, _Wave3, _Wave4, _Wave5, _Wave6, _Wave7,
                          _Wave8, _Wave9, _Wave10, _Wave11);
  vec4 shapes[12] = vec4[](_WaveShape0, _WaveShape1, _WaveShape2, _WaveShape3, _WaveShape4,
                           _WaveShape5, _WaveShape6, _WaveShape7, _WaveShape8, _WaveShape9,
                           _WaveShape10, _WaveShape11);
  offset = vec3(0.0);
  vec3 alongX = vec3(1.0, 0.0, 0.0);
  vec3 alongZ = vec3(0.0, 0.0, 1.0);
  float distance = length(p - _WaveView.xy);
  for (int i = 0; i < 12; ++i) {
    if (float(i) >= _WaveCount) break;
    vec4 w = waves[i];
    vec4 shape = shapes[i];
    float wavelength = max(w.w, 1e-3);
    float fa = _WaveView.z * wavelength, fb = _WaveView.w * wavelength;
    float fx = clamp((distance - fa) / (fb - fa), 0.0, 1.0);
    float a = w.z * (1.0 - fx * fx * (3.0 - 2.0 * fx));
    if (a <= 0.0) continue;
    vec2 d = w.xy;
    float s;
    if (shape.y > 0.5) {
      vec2 r = p - shape.zw;
      s = length(r);
      d = s > 1e-4 ? r / s : vec2(0.0, 1.0);
    } else {
      s = dot(d, p);
    }
    float k = 2.0 * WR_PI / wavelength;
    float f = k * (s - sqrt(kWaveGravity / k) * t);
    float sf = sin(f), cf = cos(f);
    float q = shape.x * a;
    offset += vec3(q * d.x * cf, a * sf, q * d.y * cf);
    float ka = k * a, kq = k * q;
    alongX += vec3(-kq * d.x * d.x * sf, ka * d.x * cf, -kq * d.x * d.y * sf);
    alongZ += vec3(-kq * d.x * d.y * sf, ka * d.y * cf, -kq * d.y * d.y * sf);
  }
  normal = normalize(cross(alongZ, alongX));
  crest = clamp(offset.y / max(_WaveAmplitude, 1e-3) * 0.5 + 0.5, 0.0, 1.0);
  area = alongX.x * alongZ.z - alongZ.x * alongX.z;
}
void wrWaves(vec2 p, float t, out vec3 offset, out vec3 normal, out float crest) {
  float area;
  wrWaves(p, t, offset, normal, crest, area);
}
)";
}

}  // namespace WaterSystem
