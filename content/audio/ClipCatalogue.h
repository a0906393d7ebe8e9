// The catalogue of the game's clips: the one place a sound is written.
#pragma once

#include <span>
#include <string_view>

#include "content/audio/Clips.h"

// Every clip the game plays, in the order the generator writes them. Each line
// CLIP(name, recipe, playback, player, field) gives the build a generated <name>.wav (the
// build's file list is read from these lines), the game a clip of that name, loaded from the
// file or else synthesised by `recipe` (Clips.h), and puts the clip into `player`'s `field`
// (appended when the field is a list), for the audio manager's prefab. `playback` is Loops for
// a clip played looping, whose end must run into its start without a click, else Once.
#define WR_CLIPS(CLIP)                                                    \
  CLIP(music_level, musicLevel(), Loops, AudioManager, musicClip)         \
  CLIP(music_win, musicWin(), Once, AudioManager, winMusic)               \
  CLIP(music_fail, musicFail(), Once, AudioManager, failMusic)            \
  CLIP(music_fail_loop, musicFailLoop(), Loops, EndScreenLoop, loopClip) \
  CLIP(click, click(), Once, AudioManager, buttonClickSfx)                \
  CLIP(logo, logoShimmer(), Once, AudioManager, trovaleskSfx)             \
  CLIP(water_loop, waterLoop(), Loops, AudioManager, waterSound)          \
  CLIP(engine_loop, engineLoop(), Loops, AudioManager, engineSound)       \
  CLIP(lap, lapChime(), Once, AudioManager, lapSound)                     \
  CLIP(nitro, nitroWhoosh(), Once, AudioManager, nitroSfx)                \
  CLIP(countdown_3, countdownBeep(0), Once, AudioManager, countDown)      \
  CLIP(countdown_2, countdownBeep(1), Once, AudioManager, countDown)      \
  CLIP(countdown_1, countdownBeep(2), Once, AudioManager, countDown)      \
  CLIP(countdown_go, countdownGo(), Once, AudioManager, countDown)        \
  CLIP(kick, kickThump(), Once, AudioManager, kickSound)                  \
  CLIP(splash, splash(), Once, AudioManager, splashSound)                  \
  CLIP(bump, hullBump(), Once, AudioManager, bumpSound) \
  CLIP(buoy, buoyKnock(), Once, AudioManager, buoySound)

namespace content::audio {

struct ClipRecipe {
  std::string_view name;  // file stem: <name>.wav
  Sound (*make)();
  bool loops;  // played looping: the end must run into the start without a click
};

// The catalogue's clips, in its order.
std::span<const ClipRecipe> clipCatalogue();

}  // namespace content::audio
