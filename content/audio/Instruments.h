// Voices shared by the music and the effects. Each returns one mono note, already enveloped
// so that it starts and ends at zero (no clicks wherever it is placed).
#pragma once

#include <cstdint>
#include <vector>

#include "content/audio/Synth.h"

namespace content::audio {

using Voice = std::vector<float>;

Voice kickDrum();
Voice clap(std::uint64_t seed);
Voice snare(std::uint64_t seed);
Voice hiHat(bool open, std::uint64_t seed);
Voice cymbal(double seconds, std::uint64_t seed);
Voice riser(double seconds, std::uint64_t seed);

// Sustained and plucked tones: `hold` is how long the key is down, in seconds.
Voice bass(double hz, double hold);
Voice pluck(double hz, double hold, double detuneCents);
Voice pad(double hz, double hold, double detuneCents, std::uint64_t seed);
Voice lead(double hz, double hold, double detuneCents);
Voice bell(double hz, double seconds);

// Mixes `voice` into a stereo bus at `startFrame` with equal-power pan (-1 left .. 1 right).
// With wrap, samples past the end continue at the start: that is how loops stay seamless.
void mixInto(std::vector<float>& left, std::vector<float>& right, long startFrame,
             const Voice& voice, float gain, float pan, bool wrap);

}  // namespace content::audio
