#pragma once
// One-line diagnostics on stderr. Tests can capture lines through a sink.
#include <functional>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);

// Replaces stderr output (nullptr restores it). Returns the previous sink.
using Sink = std::function<void(Level, std::string_view)>;
Sink setSink(Sink sink);

}  // namespace engine::log
