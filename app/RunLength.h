#pragma once
// How long a run will be, found before it starts by playing it headless once (a race plays the
// same headless, and a thousand times faster than in a window): what a video's progress bar
// counts down to. Only a run that ends on its own can be measured: one cut by --frames is
// known already, and a paused one loses its paused frames from the count.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// `args`: the run's command line without the program's name. The run is played again
// headless with the seed `seed`, nothing written but a report in `scratchFolder`; nullopt when
// that run fails.
std::optional<int64_t> framesOfRun(const std::vector<std::string>& args, uint32_t seed,
                                   const std::string& scratchFolder);

}  // namespace app
