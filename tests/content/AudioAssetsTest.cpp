/*
 * Checks how the game's clips load and reach the players, using real asset files and temporary
 * copies that are damaged on purpose. Each test sets up a runtime with an audio system, loads the
 * clips from a directory, then looks at what came out: a rendered sound file, the captured log
 * lines, the clip lengths or the manager's fields. Where the audio manager is built, the clips are
 * loaded first, because its fields are compared with ids from that load. A counting backend stands
 * in for a device that needs no samples, so loading with and without decoded sound can be
 * compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/AudioAssets.h"
#include "content/audio/ClipCatalogue.h"
#include "content/prefabs/AudioManagerPrefab.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/audio/EndScreenLoop.h"

using engine::audio::AudioClip;
using engine::audio::AudioDevice;
using engine::audio::AudioOptions;
using engine::audio::AudioSystem;

namespace {
std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / name).string();
}
}  // namespace

TEST(AudioAssets, TheLevelMusicThroughTheManagerLandsInTheAudioOutFile) {
  const std::string out = tempPath("wakerider_music_test.wav");
  {
    // The inner block ends the runtime and its audio device before the file is read back below;
    // only the path outlives it.
    engine::Runtime r;
    auto& audio = r.addSystem<AudioSystem>(AudioDevice::open(AudioOptions::file(out)));
    content::loadAudioClips(audio, WR_ASSET_DIR);
    content::buildAudioManager(r);
    Managers::AudioManager::Instance()->PlayMusic(true);
    // 120 frames of 1/60 s make 2 s of game time, which at 48,000 Hz is about 96,000 sample frames
    // in the file. The tolerance of 0.02 s further down allows 960 frames either way.
    for (int i = 0; i < 120; ++i) r.runFrame(1.0f / 60.0f);
    std::string error;
    ASSERT_TRUE(audio.device().finish(&error)) << error;
  }
  std::string error;
  AudioClip rendered = AudioClip::load(out, &error);
  ASSERT_FALSE(rendered.empty()) << error;
  EXPECT_EQ(rendered.sampleRate(), 48000);
  EXPECT_EQ(rendered.channels(), 2);
  EXPECT_NEAR(rendered.duration(), 2.0, 0.02) << "two seconds of game time";
  // The mean runs over the interleaved samples of both channels together, so one figure covers the
  // whole file. The sum is kept in double because it gathers some 192,000 small squares.
  double energy = 0.0;
  for (float s : rendered.samples()) energy += double(s) * s;
  const double rms = std::sqrt(energy / double(rendered.samples().size()));
  EXPECT_GT(rms, 0.01) << "music, not silence";
  std::filesystem::remove(out);
}

TEST(AudioAssets, AMissingOrBrokenFileFallsBackToTheBuiltInSoundWithOneWarning) {
  const std::string dir = tempPath("wakerider_assets_test");
  std::filesystem::create_directories(dir + "/audio");
  // Every clip present but one broken and one missing.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(WR_ASSET_DIR) + "/audio"))
    std::filesystem::copy_file(entry.path(), dir + "/audio/" + entry.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // loader opens the file. Opening it also empties the copied WAV.
  std::ofstream(dir + "/audio/kick.wav") << "not a wave file";
  std::filesystem::remove(dir + "/audio/lap.wav");
  // A player's Ogg Vorbis file takes the generated WAV's place; a broken FLAC does not fall
  // back to the WAV beside it but to the built-in sound, so the warning names the file used.
  const std::vector<float> quarterSecond(12000, 0.25f);
  std::string error;
  ASSERT_TRUE(
      engine::audio::writeSoundFile(dir + "/audio/nitro.ogg", quarterSecond, 1, 48000, &error))
      << error;
  std::ofstream(dir + "/audio/splash.flac") << "fLaC and then nothing";

  // The sink writes into this local vector, so the old sink goes back straight after the load,
  // before any assertion can leave the test and destroy the vector.
  std::vector<std::string> warnings;
  auto old = engine::log::setSink(
      [&](engine::log::Level, std::string_view line) { warnings.emplace_back(line); });
  engine::Runtime r;
  auto& audio = AudioSystem::of(r);
  content::loadAudioClips(audio, dir);
  engine::log::setSink(std::move(old));

  // One line each for kick, lap and splash; the Ogg replacement for nitro loads without a word.
  // This is an ASSERT because the next line indexes all three entries.
  ASSERT_EQ(warnings.size(), 3u);
  const std::string all = warnings[0] + "\n" + warnings[1] + "\n" + warnings[2];
  EXPECT_NE(all.find("kick.wav: not a sound file"), std::string::npos) << all;
  EXPECT_NE(all.find("lap.wav: cannot open"), std::string::npos) << all;
  EXPECT_NE(all.find("splash.flac: "), std::string::npos) << all;
  for (const std::string& line : warnings)
    EXPECT_NE(line.find("(using the built-in sound)"), std::string::npos) << line;
  // The three broken names must still resolve to a clip, just like the replaced one and two
  // untouched ones.
  for (const char* name : {"kick", "lap", "splash", "nitro", "music_level", "countdown_go"})
    EXPECT_NE(audio.clip(name), engine::audio::kNoClip) << name;
  // 12,000 mono samples at 48,000 Hz last 0.25 s, so this length shows that the clip came from the
  // Ogg file written above.
  EXPECT_NEAR(audio.device().clipDuration(audio.clip("nitro")), 0.25, 1e-3);
  std::filesystem::remove_all(dir);
}

// A backend that plays nothing, and checks it is never handed decoded sound.
class SilentBackendProbe final : public engine::audio::AudioBackend {
 public:
  // The counter belongs to the test, since the backend itself is handed over to the device. It
  // must outlive that device.
  explicit SilentBackendProbe(int* decoded) : decoded_(decoded) {}
  std::string_view name() const override { return "probe"; }
  bool needsSamples() const override { return false; }
  // The bool adds 1 for a clip that arrives with samples and 0 for one without, so the total stays
  // 0 only if no clip was decoded.
  void addClip(engine::audio::ClipId, const AudioClip& clip) override {
    *decoded_ += clip.hasSamples();
  }
  void createSource(engine::audio::SourceId) override {}
  void destroySource(engine::audio::SourceId) override {}
  void setClip(engine::audio::SourceId, engine::audio::ClipId) override {}
  void setLoop(engine::audio::SourceId, bool) override {}
  void setVolume(engine::audio::SourceId, float) override {}
  void setPitch(engine::audio::SourceId, float) override {}
  void play(engine::audio::SourceId) override {}
  void stop(engine::audio::SourceId) override {}
  void playOneShot(engine::audio::SourceId, engine::audio::ClipId, float) override {}
  bool isPlaying(engine::audio::SourceId) const override { return false; }
  double playbackPosition(engine::audio::SourceId) const override { return 0.0; }
  void setPlaybackPosition(engine::audio::SourceId, double) override {}

 private:
  int* decoded_;
};

TEST(AudioAssets, ARunThatPlaysNoSoundDecodesNoClipButKnowsEveryLength) {
  // Declared before the runtime, so it is destroyed after the backend that points to it.
  int decoded = 0;
  engine::Runtime silent;
  auto& quiet =
      silent.addSystem<AudioSystem>(AudioDevice(std::make_unique<SilentBackendProbe>(&decoded)));
  content::loadAudioClips(quiet, WR_ASSET_DIR);
  EXPECT_EQ(decoded, 0);

  engine::Runtime loud;
  // The second runtime supplies the reference lengths: the same assets, loaded for a device that
  // writes a sound file.
  auto& full = loud.addSystem<AudioSystem>(
      AudioDevice::open(AudioOptions::file(tempPath("wakerider_lengths_test.wav"))));
  content::loadAudioClips(full, WR_ASSET_DIR);
  for (const char* name : {"music_level", "kick", "engine_loop", "countdown_go"}) {
    // Checked first, so that a missing name stops the test instead of asking the device for the
    // length of no clip.
    ASSERT_NE(quiet.clip(name), engine::audio::kNoClip) << name;
    EXPECT_DOUBLE_EQ(quiet.device().clipDuration(quiet.clip(name)),
                     full.device().clipDuration(full.clip(name)))
        << name;
  }
}

// A broken drop-in gets the same verdict whether the run plays sound or not: one warning naming
// the file and the built-in sound in its place. A run that plays nothing once read headers
// only, and took a cut FLAC and a 1 Hz WAV without a word.
TEST(AudioAssets, ABrokenDropInIsTheSameWarningInEveryKindOfRun) {
  const std::string dir = tempPath("wakerider_dropins_test");
  // Leftovers of an interrupted run must go first: the copy below has no overwrite option and
  // throws when a target already exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/audio");
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(WR_ASSET_DIR) + "/audio"))
    std::filesystem::copy_file(entry.path(), dir + "/audio/" + entry.path().filename().string());
  std::vector<float> second(48000, 0.0f);
  for (size_t i = 0; i < second.size(); ++i) second[i] = 0.5f * std::sin(0.05f * float(i));
  std::string error;
  const std::string kick = dir + "/audio/kick.flac";
  ASSERT_TRUE(engine::audio::writeSoundFile(kick, second, 1, 48000, &error)) << error;
  // Cutting the end off leaves the header at the front intact, so the damage shows only to a
  // reader that goes past it.
  std::filesystem::resize_file(kick, std::filesystem::file_size(kick) / 2);
  // A WAV header at 1 Hz: three samples that would last three seconds.
  std::ofstream(dir + "/audio/lap.wav", std::ios::binary) << std::string(
      "RIFF\x2a\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x01\0\0\0\x02\0\0\0"
      "\x02\0\x10\0data\x06\0\0\0\x01\0\x02\0\x03\0",
      50);

  // Loads the directory into a fresh runtime around the given device and returns the lines logged
  // meanwhile. The sink is restored before the runtime is torn down, so shutdown messages are not
  // collected.
  auto warningsOf = [&](engine::audio::AudioDevice device) {
    std::vector<std::string> warnings;
    auto old = engine::log::setSink(
        [&](engine::log::Level, std::string_view line) { warnings.emplace_back(line); });
    engine::Runtime r;
    content::loadAudioClips(r.addSystem<AudioSystem>(std::move(device)), dir);
    engine::log::setSink(std::move(old));
    return warnings;
  };
  int decoded = 0;
  const auto silent = warningsOf(AudioDevice(std::make_unique<SilentBackendProbe>(&decoded)));
  const auto playing = warningsOf(AudioDevice::open(AudioOptions::recording()));
  // Compares the text and the order of the lines, not just their number.
  EXPECT_EQ(silent, playing);
  ASSERT_EQ(playing.size(), 2u);
  const std::string both = playing[0] + "\n" + playing[1];
  EXPECT_NE(both.find(kick + ": truncated"), std::string::npos) << both;
  EXPECT_NE(both.find(dir + "/audio/lap.wav: sample rate 1 Hz"), std::string::npos) << both;
  for (const std::string& line : playing)
    EXPECT_NE(line.find("(using the built-in sound)"), std::string::npos) << line;
  std::filesystem::remove_all(dir);
}

// The prefab fills its players from the catalogue: every clip reaches a field, none twice, and
// the count-down's four in the order they sound.
TEST(AudioAssets, EveryClipOfTheCatalogueReachesTheFieldThatPlaysIt) {
  engine::Runtime r;
  auto& audio = AudioSystem::of(r);
  content::loadAudioClips(audio, WR_ASSET_DIR);
  content::buildAudioManager(r);
  const auto& m = *Managers::AudioManager::Instance();
  const auto* loop = r.findComponent<Managers::EndScreenLoop>();
  // The loop's fields are read below, so a missing component has to end the test here.
  ASSERT_NE(loop, nullptr);
  std::vector<engine::audio::ClipId> filled = {
      m.musicClip,   m.winMusic,    m.failMusic,   m.buttonClickSfx, m.trovaleskSfx,
      m.waterSound,  m.engineSound, m.lapSound,    m.nitroSfx,       m.kickSound,
      m.splashSound, m.bumpSound,   m.buoySound,   loop->loopClip};
  filled.insert(filled.end(), m.countDown.begin(), m.countDown.end());
  std::vector<engine::audio::ClipId> catalogue;
  for (const auto& recipe : content::audio::clipCatalogue())
    catalogue.push_back(audio.clip(std::string(recipe.name)));
  // Sorting makes the comparison independent of field order but keeps duplicates: ids 1, 2, 2 in
  // the fields do not equal 1, 2, 3 in the catalogue, so a clip used twice fails as surely as one
  // left out.
  std::sort(filled.begin(), filled.end());
  std::sort(catalogue.begin(), catalogue.end());
  EXPECT_EQ(filled, catalogue);
  // The sorted list has lost the order, so the count-down is checked on the manager's own field.
  EXPECT_EQ(m.countDown, (std::vector<engine::audio::ClipId>{
                             audio.clip("countdown_3"), audio.clip("countdown_2"),
                             audio.clip("countdown_1"), audio.clip("countdown_go")}));
  // The jingle is left out of the list above because it shares its id with the fail music and
  // would count as a duplicate.
  EXPECT_EQ(loop->jingle, m.failMusic) << "the loop waits for the fail jingle";
}
