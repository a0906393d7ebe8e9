#pragma once
// Build index 1: the playground, where the movers that sit beside the race craft can be
// tried. A slalom run (gates of buoys, a ramp, a finish line) for the slalom mover, a
// physics boat floating on the waves, a leader with two followers, and a looped waypoint
// course whose editor drawing shows as lines. Keys 1 to 4 choose what to watch and drive;
// the controls of the chosen mover are on screen.
namespace engine {
class Runtime;
}

namespace content {

// Whether the slalom is played by its pilot (a demo, or a headless run), from --autopilot.
void setPlaygroundPilot(bool on);

void buildPlayground(engine::Runtime& runtime);

}  // namespace content
