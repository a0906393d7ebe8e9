/*
 * Turns events and scene loads into JSON lines, gathers them in pending_ and writes them out in
 * batches. A line is added whole with its line break, and flush() runs from onFrameEnd() or
 * close(). The first failure clears ok_ for good, after which new lines are dropped.
 */
#include "app/TraceWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <nlohmann/json.hpp>

namespace app {

TraceWriter::TraceWriter(engine::Runtime& runtime, const std::string& path, Clock clock)
    : runtime_(runtime), path_(path), clock_(std::move(clock)) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ok_ = fd_ >= 0;
}

TraceWriter::~TraceWriter() {
  close();
}

void TraceWriter::onFrameEnd() {
  // An empty buffer leaves flushedAt_ alone, so a line after a quiet spell goes out at once: with
  // the last flush at 10.0, a line at 10.2 waits until 10.5, one at 12.0 does not wait.
  if (pending_.empty()) return;
  const double now = clock_();
  if (now - flushedAt_ < kFlushSeconds && pending_.size() < kFlushBytes) return;
  flush();
  flushedAt_ = now;
}

void TraceWriter::flush() {
  size_t done = 0;
  while (ok_ && done < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok_ = false;
    else
      done += static_cast<size_t>(n);
  }
  // Emptied after a failure too, so lines that cannot be written do not pile up in memory.
  pending_.clear();
}

// May be called again: once fd_ is -1 it just repeats the outcome, as when the destructor follows
// an explicit close.
bool TraceWriter::close() {
  if (fd_ < 0) return ok_;
  flush();
  if (::close(fd_) != 0) ok_ = false;
  fd_ = -1;
  return ok_;
}

void TraceWriter::onEventRaised(std::string_view event, const Managers::EventPayload& payload) {
  write(event, runtime_.scenes().activeSceneIndex(), payload);
}

void TraceWriter::onSceneLoaded(int buildIndex) {
  write("SceneLoaded", buildIndex, {});
}

void TraceWriter::write(std::string_view event, int scene, const Managers::EventPayload& payload) {
  if (!ok_ || fd_ < 0) return;
  nlohmann::ordered_json line;
  line["t"] = runtime_.time().time;
  line["frame"] = runtime_.time().frameCount;
  line["scene"] = scene;
  line["event"] = event;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          line["payload"] = nullptr;
        else if constexpr (std::is_same_v<V, glm::vec3>)
          line["payload"] = {v.x, v.y, v.z};
        else if constexpr (std::is_same_v<V, engine::ObjectHandle>)
          line["payload"] = v ? nlohmann::ordered_json(v->name()) : nlohmann::ordered_json(nullptr);
        else if constexpr (std::is_same_v<V, SignDirection>)
          line["payload"] = toString(v);
        else
          line["payload"] = v;
      },
      payload);
  pending_ += line.dump();
  pending_ += '\n';
}

}  // namespace app
