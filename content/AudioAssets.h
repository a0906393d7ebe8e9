#pragma once
// The game's sound clips, loaded from files so a player can replace one.
#include <string>

namespace engine::audio {
class AudioSystem;
}

namespace content {

// Where generated assets live: share/wakerider beside the executable's bin/ folder when the
// game is installed (share/games/wakerider beside games/ in the Debian package; the tree may
// be moved anywhere), else $WAKERIDER_ASSETS, else assets/
// beside the executable's folder (build/<preset>/assets for build/<preset>/app/wakerider).
std::string assetDirectory();

// Registers every clip of the game with the audio system under its name, read from
// <assets>/audio/<name>.flac, else <name>.ogg, else <name>.wav. A missing or broken file gets
// one warning and the clip is synthesised instead. Clips already registered are kept.
void loadAudioClips(engine::audio::AudioSystem& audio, const std::string& assetDir);

}  // namespace content
