#include "game/water/GerstnerWavesJobs.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameOrder.h"
#include "engine/core/Runtime.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/Camera.h"
#include "game/water/WaveBatch.h"

namespace WaterSystem {

// The sampler's state in one runtime, and its step in the frame. Everything but the running
// computation is main-thread only; every main-thread call first completes the computation, so
// while it runs it has the registry and the answers to itself.
class GerstnerWavesJobs::Sampler : public engine::RuntimeSystem {
 public:
  ~Sampler() override { complete(); }

  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override {
    if (phase != engine::FramePhase::ScheduleJobs || !active_) return;
    const engine::Time& time = runtime.time();
    schedule(float(time.time + time.frameDeltaTime), ViewOrigin(runtime));
  }
  void onSceneUnloaded(engine::Runtime&) override {
    complete();
    registry_.clear();  // their objects are gone
  }

  void init(std::span<const GerstnerWave> waves) {
    complete();
    waves_.assign(waves.begin(), waves.end());
    batch_[int(Surface::Whole)] = WaveBatch(waves);
    drawnCount_ = waves_.size();
    batch_[int(Surface::Drawn)] = batch_[int(Surface::Whole)];
    active_ = true;
  }
  void setDrawnWaveCount(int count) {
    complete();
    const size_t n = size_t(std::clamp(count, 0, int(waves_.size())));
    if (n == drawnCount_) return;
    drawnCount_ = n;
    batch_[int(Surface::Drawn)] = WaveBatch(std::span<const GerstnerWave>(waves_.data(), n));
  }
  void cleanup() {
    complete();
    registry_.clear();
    active_ = false;
  }
  bool active() const { return active_; }

  void update(std::span<const glm::vec3> points, int32_t guid, Surface surface) {
    complete();
    Entry& e = registry_[guid];
    e.points.assign(points.begin(), points.end());
    e.surface = surface;
  }
  bool get(int32_t guid, std::span<glm::vec3> outPos, std::span<glm::vec3> outNorm) {
    complete();
    auto it = registry_.find(guid);
    if (it == registry_.end() || !it->second.answered) return false;
    const Entry& e = it->second;
    const WaveBatch::Points& a = answers_[int(e.answeredFrom)];
    const size_t n = std::min({e.answerCount, outPos.size(), outNorm.size()});
    for (size_t i = 0; i < n; ++i) {
      const size_t j = e.answerOffset + i;
      outPos[i] = glm::vec3(a.x[j], a.y[j], a.z[j]);
      outNorm[i] = glm::vec3(a.nx[j], a.ny[j], a.nz[j]);
    }
    return true;
  }
  void remove(int32_t guid) {
    complete();
    registry_.erase(guid);
  }

  void schedule(float t, glm::vec2 viewOrigin) {
    complete();
    if (registry_.empty()) return;
    jobTime_ = t;
    jobViewOrigin_ = viewOrigin;
    size_t points = 0;
    for (const auto& [guid, e] : registry_) points += e.points.size();
    // A few hundred points are answered here at once: the workers would only slow them.
    engine::jobs::schedule(
        job_, [](void* self) { static_cast<Sampler*>(self)->compute(); }, this, points);
  }
  void complete() { engine::jobs::complete(job_); }

 private:
  struct Entry {
    std::vector<glm::vec3> points;  // for the next computation
    Surface surface = Surface::Whole;
    Surface answeredFrom = Surface::Whole;  // which answers hold the last computation's
    size_t answerOffset = 0;                // where the last computation put its answers
    size_t answerCount = 0;
    bool answered = false;
  };

  // Where one key's points go in the batch.
  struct Run {
    const glm::vec3* points;
    size_t offset;
  };

  // On a worker: lays every key's points out in one batch per surface and answers them all,
  // each chunk of blocks copying in its own points.
  void compute() {
    for (Surface surface : {Surface::Whole, Surface::Drawn}) compute(surface);
  }
  void compute(Surface surface) {
    const float t = jobTime_;
    const glm::vec2 viewOrigin = jobViewOrigin_;
    WaveBatch::Points& answers = answers_[int(surface)];
    const WaveBatch& batch = batch_[int(surface)];
    runs_.clear();
    size_t total = 0;
    for (auto& [guid, e] : registry_) {
      if (e.surface != surface) continue;
      e.answeredFrom = surface;
      e.answerOffset = total;
      e.answerCount = e.points.size();
      e.answered = true;
      if (!e.points.empty()) runs_.push_back({e.points.data(), total});
      total += e.points.size();
    }
    answers.resize(total);
    if (total == 0) return;
    engine::jobs::parallelFor(answers.blocks(), WaveBatch::kParallelGrain,
                              [&](size_t b0, size_t b1) {
                                gather(answers, b0 * WaveBatch::kBlock, b1 * WaveBatch::kBlock,
                                       total);
                                batch.evaluate(answers, b0, b1, t, viewOrigin);
                              });
  }
  // Points [first, end) of the batch from the keys' arrays; lanes past `total` (the last
  // block's padding) repeat the last point.
  void gather(WaveBatch::Points& answers, size_t first, size_t end, size_t total) {
    auto run = std::upper_bound(runs_.begin(), runs_.end(), first,
                                [](size_t i, const Run& r) { return i < r.offset; }) -
               1;
    for (size_t i = first; i < end; ++i) {
      const size_t at = std::min(i, total - 1);
      while (run + 1 != runs_.end() && (run + 1)->offset <= at) ++run;
      const glm::vec3& p = run->points[at - run->offset];
      answers.x[i] = p.x;
      answers.z[i] = p.z;
    }
  }

  std::vector<GerstnerWave> waves_;
  size_t drawnCount_ = 0;             // the first waves the drawn sea sums
  WaveBatch batch_[2];                // by Surface: every wave, the drawn ones
  bool active_ = false;
  std::unordered_map<int32_t, Entry> registry_;
  WaveBatch::Points answers_[2];      // by Surface
  std::vector<Run> runs_;
  engine::jobs::JobHandle job_;
  float jobTime_ = 0.0f;            // what the job in flight computes for
  glm::vec2 jobViewOrigin_{0.0f};
};

GerstnerWavesJobs::Sampler* GerstnerWavesJobs::Find() {
  return engine::Runtime::hasCurrent() ? engine::Runtime::current().system<Sampler>() : nullptr;
}

void GerstnerWavesJobs::Init(engine::Runtime& runtime, std::span<const GerstnerWave> waves) {
  Sampler* sampler = runtime.system<Sampler>();
  if (!sampler) sampler = &runtime.addSystem<Sampler>();
  sampler->init(waves);
}

void GerstnerWavesJobs::Cleanup(engine::Runtime& runtime) {
  if (Sampler* sampler = runtime.system<Sampler>()) sampler->cleanup();
}

void GerstnerWavesJobs::SetDrawnWaveCount(engine::Runtime& runtime, int count) {
  if (Sampler* sampler = runtime.system<Sampler>()) sampler->setDrawnWaveCount(count);
}

void GerstnerWavesJobs::UpdateSamplePoints(std::span<const glm::vec3> samplePoints, int32_t guid,
                                           Surface surface) {
  if (Sampler* sampler = Find(); sampler && sampler->active())
    sampler->update(samplePoints, guid, surface);
}

bool GerstnerWavesJobs::GetData(int32_t guid, std::span<glm::vec3> outPos,
                                std::span<glm::vec3> outNorm) {
  Sampler* sampler = Find();
  return sampler && sampler->active() && sampler->get(guid, outPos, outNorm);
}

void GerstnerWavesJobs::RemoveSamplePoints(int32_t guid) {
  if (Sampler* sampler = Find()) sampler->remove(guid);
}

glm::vec2 GerstnerWavesJobs::ViewOrigin(engine::Runtime& runtime) {
  const engine::Camera* camera = engine::Camera::main(runtime);
  if (!camera) return glm::vec2(0.0f);
  const glm::vec3 p = camera->transform().position();
  return {p.x, p.z};
}

void GerstnerWavesJobs::ScheduleFrame(engine::Runtime& runtime, float t, glm::vec2 viewOrigin) {
  Sampler* sampler = runtime.system<Sampler>();
  if (sampler && sampler->active()) sampler->schedule(t, viewOrigin);
}

void GerstnerWavesJobs::Complete(engine::Runtime& runtime) {
  if (Sampler* sampler = runtime.system<Sampler>()) sampler->complete();
}

}  // namespace WaterSystem
