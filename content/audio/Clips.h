// The recipes of the game's clips, synthesised from code (we ship no recorded samples); the
// catalogue (ClipCatalogue.h) names them.
#pragma once

#include "content/audio/Synth.h"

namespace content::audio {

// Music (stereo). The level loop is 32 bars at 124 BPM and wraps without a seam.
Sound musicLevel();
Sound musicWin();
Sound musicFail();
// Under the fail screen once its jingle has played: quiet, A minor, loops without a seam.
Sound musicFailLoop();

// Effects (mono).
Sound click();
Sound logoShimmer();
Sound waterLoop();
Sound engineLoop();
Sound lapChime();
Sound nitroWhoosh();
// step 0, 1, 2 = "3", "2", "1": one note, told apart by envelope and timbre.
Sound countdownBeep(int step);
Sound countdownGo();
Sound kickThump();
Sound splash();
// Two hulls knocking together: a hollow knock and a slap of water between them.
Sound hullBump();
Sound buoyKnock();

// Tempo and size of the level loop, shared with the tests.
inline constexpr double kMusicBpm = 124.0;
inline constexpr int kMusicBars = 32;
inline constexpr int kFailLoopBars = 8;  // the fail screen's loop, at the same tempo
// The engine loop's firing frequency at pitch 1.
inline constexpr double kEngineHz = 90.0;
// The count-down note (A5) and the "GO!" note (E6).
inline constexpr double kCountdownHz = 880.0;
inline constexpr double kGoHz = 1318.51;

}  // namespace content::audio
