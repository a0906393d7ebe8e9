/*
 * Passes each line to the installed sink or, when none is set, to stderr with a level prefix.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

namespace engine::log {
namespace {
Sink& sink() {
  static Sink s;
  return s;
}

void emit(Level level, std::string_view line) {
  if (sink()) {
    sink()(level, line);
    return;
  }
  const char* prefix = level == Level::Error     ? "error: "
                       : level == Level::Warning ? "warning: "
                                                 : "";
  // The precision bounds the read, since a string_view need not end in a null.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}
}  // namespace

void info(std::string_view line) {
  emit(Level::Info, line);
}
void warning(std::string_view line) {
  emit(Level::Warning, line);
}
void error(std::string_view line) {
  emit(Level::Error, line);
}

Sink setSink(Sink s) {
  // A moved-from std::function is unspecified, so the slot must be reassigned before the next
  // emit.
  Sink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

}  // namespace engine::log
