#pragma once
// A first sea: a large grid kept around the main camera, fine near the centre and coarse
// toward the edge (spacing grows geometrically), its vertices moved by a few Gerstner waves
// in the vertex shader; the fragment shader mixes deep and shallow colours, a fresnel
// reflection of the sky and a sun highlight. heightAt() evaluates the same waves on the CPU.
#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/MeshRenderer.h"

namespace engine::render {

struct SeaWave {
  float directionDegrees = 0.0f;  // [Units: degrees] 0 travels toward +z, 90 toward +x
  float wavelength = 0.0f;        // [Units: m] [Limit: >= 0] 0 switches the wave off
  float steepness = 0.0f;         // [Limit: 0..1] the sum over all waves stays below 1
};

struct SeaGridSettings {
  int halfSteps = 70;        // [Limit: 2..200] grid steps from the centre to an edge
  float nearSpacing = 1.0f;  // [Units: m] [Limit: > 0] cell size at the centre
  float extent = 1500.0f;    // [Units: m] [Limit: > halfSteps * nearSpacing] centre to edge
  float snapStep = 4.0f;     // [Units: m] [Limit: > 0] the grid follows the camera in steps
};

class SeaSurface : public MeshRenderer {
 public:
  SeaGridSettings grid;
  std::array<SeaWave, 4> waves{{{20.0f, 28.0f, 0.12f},
                                {75.0f, 17.0f, 0.10f},
                                {-30.0f, 11.0f, 0.09f},
                                {140.0f, 7.0f, 0.08f}}};
  float waveFadeStart = 70.0f;  // [Units: m] [Limit: >= 0] waves flatten out beyond this...
  float waveFadeEnd = 260.0f;   // [Units: m] [Limit: > waveFadeStart] ...and are gone here
  float waveScale = 1.0f;       // [Limit: >= 0] 0 is a flat sea
  bool followCamera = true;

  // Water height at world (x, z) and game time t, as the shader displaces it (without the
  // distance fade, which only matters far from the camera).
  float heightAt(float x, float z, float t) const;
  // The displacement of the undisplaced water point (x, 0, z) at time t.
  glm::vec3 displacement(float x, float z, float t) const;

  // Rebuilds the grid mesh (coarse beyond waveFadeEnd) and pushes the wave values into the
  // material; call again after changing the fade.
  void rebuild();
  void applyWaves();
  // The grid's edge coordinates from the centre outward (0, nearSpacing, ..., extent).
  static std::vector<float> gridOffsets(const SeaGridSettings& grid);
  // The same offsets with the cells from the first edge at or past `flatFrom` (where the
  // waves have faded out) on doubling in width to the last offset.
  static std::vector<float> thinFlatWater(std::vector<float> offsets, float flatFrom);

 protected:
  void onCreate() override;
  void onLateUpdate() override;
};

}  // namespace engine::render
