#pragma once
namespace engine {
class Runtime;
}

namespace content {

// The start-up scene's own objects (the managers come from the build list): a sky
// backdrop, the swinging studio logo with its name, the loading label, the loader that
// opens the first level after 2 s (or, in a run with the title menu, the opener of the menu),
// and the analytics start.
void buildStartupScene(engine::Runtime& runtime);

}  // namespace content
