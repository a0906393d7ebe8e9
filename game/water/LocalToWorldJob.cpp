/*
 * Keeps one record per key in a static map and runs each record's conversion as a job over spans
 * into its own vectors. The calls for a key go SetupJob, ScheduleJob, CompleteJob, PositionsWorld,
 * with the last three repeated as often as needed and Cleanup at the end. Processing, set by
 * ScheduleJob and cleared by CompleteJob, marks the time in which the vectors belong to the
 * worker.
 */
#include "game/water/LocalToWorldJob.h"

#include <cassert>
#include <string>

#include "engine/core/Log.h"

namespace WaterSystem {

namespace {

LocalToWorldJob::Status refuse(LocalToWorldJob::Status status, const char* call, int32_t key) {
  const char* why = status == LocalToWorldJob::Status::AlreadyRegistered
                        ? "is already set up (clean it up first)"
                    : status == LocalToWorldJob::Status::NotRegistered
                        ? "was never set up"
                        : "has an output array of another length than its positions";
  engine::log::error(std::string("LocalToWorldJob::") + call + ": key " + std::to_string(key) +
                     " " + why);
  return status;
}

}  // namespace

void LocalToWorldJob::LocalToWorldConvertJob::Execute() const {
  for (size_t i = 0; i < PositionsLocal.size(); ++i)
    PositionsWorld[i] = glm::vec3(Matrix * glm::vec4(PositionsLocal[i], 1.0f));
}

std::unordered_map<int32_t, LocalToWorldJob::TransformLocalToWorld>& LocalToWorldJob::Data() {
  // Nodes of an unordered map stay put, so a running job's spans into a record stay valid
  // while other keys come and go.
  static std::unordered_map<int32_t, TransformLocalToWorld> data;
  return data;
}

LocalToWorldJob::Status LocalToWorldJob::SetupJob(int32_t key,
                                                  std::span<const glm::vec3> positionsLocal,
                                                  std::vector<glm::vec3> positionsWorld) {
  auto& data = Data();
  if (data.contains(key)) return refuse(Status::AlreadyRegistered, "SetupJob", key);
  // Execute loops over the local positions and writes the same index in the output, so a shorter
  // output would be written past its end. The check comes before `data[key]` creates the record,
  // so a refused call leaves no entry behind.
  if (positionsWorld.size() != positionsLocal.size())
    return refuse(Status::SizeMismatch, "SetupJob", key);
  TransformLocalToWorld& record = data[key];
  record.PositionsLocal.assign(positionsLocal.begin(), positionsLocal.end());
  record.PositionsWorld = std::move(positionsWorld);
  return Status::Ok;
}

LocalToWorldJob::Status LocalToWorldJob::ScheduleJob(int32_t key, const glm::mat4& localToWorld) {
  auto it = Data().find(key);
  if (it == Data().end()) return refuse(Status::NotRegistered, "ScheduleJob", key);
  TransformLocalToWorld& record = it->second;
  // The new matrix is dropped here: the job in flight finishes with the one it was started with.
  if (record.Processing) return Status::Ok;
  record.Job = {record.PositionsWorld, localToWorld, record.PositionsLocal};
  // The lambda holds its own copy of the job, matrix included; the spans in it still point into
  // the record.
  record.Handle = engine::jobs::schedule([job = record.Job] { job.Execute(); });
  record.Processing = true;
  return Status::Ok;
}

LocalToWorldJob::Status LocalToWorldJob::CompleteJob(int32_t key) {
  auto it = Data().find(key);
  if (it == Data().end()) return refuse(Status::NotRegistered, "CompleteJob", key);
  engine::jobs::complete(it->second.Handle);
  it->second.Processing = false;
  return Status::Ok;
}

void LocalToWorldJob::Cleanup(int32_t key) {
  auto it = Data().find(key);
  if (it == Data().end()) return;
  // The worker may still be writing into these vectors, so the wait has to come before the erase
  // frees them.
  engine::jobs::complete(it->second.Handle);
  Data().erase(it);  // releases both arrays
}

std::span<const glm::vec3> LocalToWorldJob::PositionsWorld(int32_t key) {
  const TransformLocalToWorld* record = Find(key);
  if (!record) return {};
  assert(!record->Processing && "complete the job before reading its positions");
  return record->PositionsWorld;
}

const LocalToWorldJob::TransformLocalToWorld* LocalToWorldJob::Find(int32_t key) {
  auto it = Data().find(key);
  return it == Data().end() ? nullptr : &it->second;
}

}  // namespace WaterSystem
