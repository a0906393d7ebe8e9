#pragma once
// The wave sampler: where the sea's surface is, for everything that floats on it. Each frame a
// caller registers its points and reads the answers for the points it registered the frame
// before:
//
//   void Buoy::onLateUpdate() {
//     GerstnerWavesJobs::UpdateSamplePoints(points, object().instanceId());
//     if (GerstnerWavesJobs::GetData(object().instanceId(), surface, normals)) ...
//   }
//
// After the frame's updates (FramePhase::ScheduleJobs) one computation for every registered
// point starts on the worker threads (fewer than about a thousand points are answered there and
// then, on the main thread: engine::jobs' small batches); the first UpdateSamplePoints of the
// next frame waits for it (the only wait on the main thread: in a frame without a caller, the
// next start finds the last computation a whole frame old, long done). It answers for the time at which that next
// frame will be drawn (this frame's time plus its frame time) with the waves faded by distance
// from the main camera as the drawn sea fades them, so a prop sits on the water as it is drawn
// despite the frame of lag. A key's points stay registered until RemoveSamplePoints or the
// next scene load.
//
// Two surfaces answer: the whole sea (Surface::Whole, every wave: the same at every quality
// level, for whatever the game's own answers depend on) and the sea as drawn
// (Surface::Drawn, the first SetDrawnWaveCount waves, as the picture sums them: for what
// only rides the picture, the buoys, windsurfers, props and the guide line, so that they
// sit on the very crests shown at a level that draws fewer waves).
//
// The sea (whoever owns the wave set) calls Init with its waves and Cleanup when it goes; with
// no sea the sampler is inert: points are not kept and GetData answers nothing.
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "game/water/WaveModel.h"

namespace engine {
class Runtime;
}

namespace WaterSystem {

class GerstnerWavesJobs {
 public:
  enum class Surface { Whole, Drawn };


  // The sea of `runtime` is these waves from now on (the next computation uses them).
  static void Init(engine::Runtime& runtime, std::span<const GerstnerWave> waves);
  // No sea any more: waits for a computation in flight and forgets the waves and every key.
  static void Cleanup(engine::Runtime& runtime);
  // How many of the waves (the first, longest ones) the drawn sea sums: Surface::Drawn's
  // answers from the next computation on. Init starts with all of them.
  static void SetDrawnWaveCount(engine::Runtime& runtime, int count);

  // Waits for the computation started at the end of the previous frame, then registers
  // `samplePoints` [Units: m, world] under `guid` (the caller's instance id) for the next one,
  // replacing what the key had, to be answered on `surface`. Main thread only; does nothing
  // without a sea.
  static void UpdateSamplePoints(std::span<const glm::vec3> samplePoints, int32_t guid,
                                 Surface surface = Surface::Whole);
  // For each point `guid` registered in the previous frame: outPos the surface point straight
  // above or below it (its x and z, the water height as y) and outNorm the unit surface normal
  // there. Writes as many entries as the previous registration had points (at most the arrays'
  // lengths) and returns true; returns false and leaves both arrays unchanged when there is no
  // answer for the key yet (its first frame, or no sea).
  static bool GetData(int32_t guid, std::span<glm::vec3> outPos, std::span<glm::vec3> outNorm);
  // Stops sampling `guid`'s points (a caller that goes away or rests).
  static void RemoveSamplePoints(int32_t guid);

  // The sea's fade centre: the main camera's x and z ((0, 0) with no camera). The drawn sea
  // must fade its waves around the same point.
  static glm::vec2 ViewOrigin(engine::Runtime& runtime);

  // What FramePhase::ScheduleJobs does: starts the computation of every registered point for
  // time `t` [Units: s] around `viewOrigin`, unless nothing is registered.
  static void ScheduleFrame(engine::Runtime& runtime, float t, glm::vec2 viewOrigin);
  // Waits for the computation in flight, if any.
  static void Complete(engine::Runtime& runtime);

 private:
  class Sampler;
  static Sampler* Find();
};

}  // namespace WaterSystem
