/*
 * Writes a video under a hidden temporary name and moves it to its final name once everything is
 * encoded, synced and closed. Two picture buffers and two sound batches let the caller fill one
 * while a job encodes the other; commit waits for the previous job before it swaps them, so at
 * most one job uses the encoder at a time. The job reports back through an atomic count and
 * failure flag, and finish and cancel wait for it before they touch the encoder or the file.
 */
#include "engine/video/VideoExport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/video/VideoEncoder.h"

namespace engine::video {

namespace {

std::string fileLine(const std::string& path, const std::string& why) {
  return "cannot write the video file " + path + " (" + why + ")";
}

}  // namespace

VideoExport::VideoExport() = default;

VideoExport::~VideoExport() {
  cancel();
}

bool VideoExport::start(const std::string& path, const VideoSettings& settings,
                        std::string* error) {
  cancel();
  auto fail = [&](const std::string& why) {
    if (error) *error = fileLine(path, why);
    return false;
  };
  Container container;
  if (!containerOf(path, container)) return fail("unknown extension: expected .mp4 or .webm");
  const std::filesystem::path final(path);
  if (final.filename().empty()) return fail("not a file name");
  // Beside the final name, so that the rename at the end stays on one file system.
  const std::filesystem::path temp = final.parent_path() / ("." + final.filename().string() + "." +
                                                            std::to_string(getpid()) + ".part");
  // O_EXCL refuses a name already taken instead of overwriting it. For race.mp4 in process 42 the
  // name is .race.mp4.42.part.
  fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) return fail(std::strerror(errno));
  path_ = path;
  temp_ = temp.string();
  settings_ = settings;
  std::string why;
  encoder_ = VideoEncoder::open(fd_, container, settings, &why);
  if (!encoder_) {
    discard();
    return fail(why);
  }
  for (auto& p : pictures_) p.assign(size_t(settings.width) * size_t(settings.height) * 4, 0);
  done_ = 0;
  failed_ = false;
  started_ = std::chrono::steady_clock::now();
  return true;
}

// Runs on a worker with running_ and runningPicture_, which commit changes only after the job is
// complete.
void VideoExport::encodeBatch(void* context) {
  auto& self = *static_cast<VideoExport*>(context);
  bool ok = true;
  if (self.running_.shown > 0)
    ok = self.encoder_->addPicture(self.runningPicture_->data(), self.running_.shown);
  ok = ok && self.encoder_->addSound(self.running_.sound);
  if (ok) self.done_ += self.running_.shown;
  if (!ok) self.failed_ = true;
}

void VideoExport::waitForJob() {
  jobs::complete(job_);
}

void VideoExport::commit(int shown) {
  if (!encoder_ || failed_) return;
  waitForJob();
  std::swap(running_.sound, pending_.sound);
  pending_.sound.clear();
  running_.shown = shown;
  runningPicture_ = &pictures_[next_];
  // A dropped picture is not read by the job, so its buffer can be filled again at once; a shown
  // one is in use, and the other buffer comes next.
  if (shown > 0) next_ ^= 1;
  // Counted as a big batch: it always goes to a worker, beside the next frame's drawing.
  jobs::schedule(job_, &VideoExport::encodeBatch, this, jobs::kInlineItems);
}

void VideoExport::addSound(std::span<const float> interleaved) {
  if (encoder_) pending_.sound.insert(pending_.sound.end(), interleaved.begin(), interleaved.end());
}

void VideoExport::addSilence(int64_t frames) {
  if (encoder_ && frames > 0)
    pending_.sound.resize(pending_.sound.size() + size_t(frames) * 2, 0.0f);
}

VideoProgress VideoExport::progress() const {
  // With 300 of 900 frames done after 10 s the rate is 30, and 600 / 30 = 20 s are left.
  VideoProgress p;
  p.framesDone = done_.load();
  p.framesTotal = expected_;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  if (elapsed > 0.0) p.framesPerSecond = double(p.framesDone) / elapsed;
  if (expected_ >= 0 && p.framesPerSecond > 0.0)
    p.secondsLeft = double(std::max<int64_t>(expected_ - p.framesDone, 0)) / p.framesPerSecond;
  return p;
}

bool VideoExport::finish(std::string* error) {
  if (!encoder_) return true;
  waitForJob();
  bool ok = !failed_ && encoder_->addSound(pending_.sound) && encoder_->finish();
  // Copied, since the reset below destroys the string that error() refers to.
  std::string why = encoder_->error();
  // EINVAL means the descriptor cannot be synced at all, which is no write error.
  if (ok && ::fsync(fd_) != 0 && errno != EINVAL) {
    ok = false;
    why = std::strerror(errno);
  }
  encoder_.reset();
  if (::close(fd_) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  fd_ = -1;
  if (ok && std::rename(temp_.c_str(), path_.c_str()) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) {
    if (error) *error = fileLine(path_, why.empty() ? "the encoder failed" : why);
    discard();
    return false;
  }
  temp_.clear();
  return true;
}

void VideoExport::cancel() {
  waitForJob();
  discard();
}

// Leaves fd_ at -1 and temp_ empty, so a second call finds nothing to close or remove.
void VideoExport::discard() {
  encoder_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace engine::video
