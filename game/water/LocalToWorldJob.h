#pragma once
// Turns arrays of local positions into world positions on a worker thread. A caller sets up
// its arrays once under its own key (its object's instance id), then each time it needs them:
// schedule with the local-to-world matrix, go on with other work, complete, read the world
// positions. The registry owns both arrays of a key from SetupJob until Cleanup.
//
//   LocalToWorldJob::SetupJob(id, corners, std::vector<glm::vec3>(corners.size()));
//   LocalToWorldJob::ScheduleJob(id, transform().localToWorld());
//   ...
//   LocalToWorldJob::CompleteJob(id);
//   for (const glm::vec3& p : LocalToWorldJob::PositionsWorld(id)) ...
//
// Class-wide and main thread only: the registry takes no lock. While a key's job runs
// (`Processing`) its arrays belong to the job; scheduling it again does nothing until it has
// been completed, so one key never has two jobs in flight.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/jobs/JobSystem.h"

namespace WaterSystem {

class LocalToWorldJob {
 public:
  // The work one job does: PositionsWorld[i] = (Matrix * (PositionsLocal[i], 1)).xyz, with no
  // division by w.
  struct LocalToWorldConvertJob {
    std::span<glm::vec3> PositionsWorld;        // written only
    glm::mat4 Matrix{1.0f};                     // read only
    std::span<const glm::vec3> PositionsLocal;  // read only

    void Execute() const;
  };

  struct TransformLocalToWorld {
    std::vector<glm::vec3> PositionsLocal;
    std::vector<glm::vec3> PositionsWorld;  // the caller's output array, owned from SetupJob on
    engine::jobs::JobHandle Handle;
    LocalToWorldConvertJob Job;  // the last one scheduled
    bool Processing = false;     // scheduled and not yet completed
  };

  // What a refused call was refused for (each also logs one error line naming the key).
  enum class Status {
    Ok,
    AlreadyRegistered,  // SetupJob of a key in use: Cleanup it first
    NotRegistered,      // ScheduleJob or CompleteJob of a key never set up (or cleaned up)
    SizeMismatch,       // SetupJob with an output array not as long as the positions
  };

  // Registers `key` with a copy of `positionsLocal` and takes over `positionsWorld` (one entry
  // per position).
  static Status SetupJob(int32_t key, std::span<const glm::vec3> positionsLocal,
                         std::vector<glm::vec3> positionsWorld);
  // Starts the conversion with `localToWorld` on a worker, unless the key's last job has not
  // been completed yet (then nothing happens and the answer is still Ok).
  static Status ScheduleJob(int32_t key, const glm::mat4& localToWorld);
  // Waits for the key's job (if one is in flight) and clears Processing.
  static Status CompleteJob(int32_t key);
  // Waits for the key's job, releases both arrays and forgets the key; an unknown key is
  // no error.
  static void Cleanup(int32_t key);

  // The key's world positions as the last completed job left them; empty for an unknown key.
  // Not to be read while the key is Processing.
  static std::span<const glm::vec3> PositionsWorld(int32_t key);
  // The key's record, or nullptr.
  static const TransformLocalToWorld* Find(int32_t key);

 private:
  static std::unordered_map<int32_t, TransformLocalToWorld>& Data();
};

}  // namespace WaterSystem
