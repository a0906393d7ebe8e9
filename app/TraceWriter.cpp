#include "app/TraceWriter.h"

#include <nlohmann/json.hpp>

namespace app {

TraceWriter::TraceWriter(engine::Runtime& runtime, const std::string& path)
    : runtime_(runtime), path_(path), out_(path, std::ios::trunc) {
  ok_ = static_cast<bool>(out_);
}

TraceWriter::~TraceWriter() {
  close();
}

bool TraceWriter::close() {
  if (out_.is_open()) {
    out_.flush();
    if (!out_) ok_ = false;
    out_.close();
    if (out_.fail()) ok_ = false;
  }
  return ok_;
}

void TraceWriter::onEventRaised(std::string_view event, const Managers::EventPayload& payload) {
  write(event, runtime_.scenes().activeSceneIndex(), payload);
}

void TraceWriter::onSceneLoaded(int buildIndex) {
  write("SceneLoaded", buildIndex, {});
}

void TraceWriter::write(std::string_view event, int scene, const Managers::EventPayload& payload) {
  if (!ok_ || !out_.is_open()) return;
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
  out_ << line.dump() << '\n';
  if (!out_) ok_ = false;
}

}  // namespace app
