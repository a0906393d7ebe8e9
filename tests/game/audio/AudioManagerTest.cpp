/*
 * Checks which audio source each manager operation drives, and with what clip, volume, pitch and
 * loop flag, by reading back the log kept by a recording backend. The fixture wires a manager to
 * four sources and gives each clip its own name, so a log entry tells which sound was asked for. A
 * test takes mark(), calls an operation, then reads the entries added since through since() or
 * oneShots(). The fade at the end of a race spans many frames, so those tests also step the
 * runtime and sample the sources as it goes.
 */
#include <gtest/gtest.h>
#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "tests/support/Recorder.h"

using engine::audio::AudioClip;
using engine::audio::AudioOp;
using engine::audio::AudioRecord;
using engine::audio::AudioSystem;
using Managers::AudioManager;
using testing_support::runFrames;

namespace {

struct Fixture : ::testing::Test {
  // Declared before audio, whose initialiser uses it: members are initialised in declaration
  // order.
  engine::Runtime r;
  AudioSystem& audio = AudioSystem::of(r);  // the recording backend
  AudioManager* m = nullptr;

  engine::audio::ClipId clip(const std::string& name, double seconds = 0.5) {
    // Mono samples at 8000 a second, so the default 0.5 s gives 4000 of them.
    std::vector<float> s(static_cast<size_t>(seconds * 8000), 0.1f);
    return audio.addClip(AudioClip::fromSamples(std::move(s), 1, 8000, name));
  }
  void SetUp() override {
    auto& root = r.createObject("AudioManager");
    m = &root.addComponent<AudioManager>();
    auto source = [&](const char* n, float v) {
      auto& s = r.createObject(n, &root).addComponent<engine::audio::AudioSource>();
      s.setVolume(v);
      return &s;
    };
    // The fade test expects sfxSource and extraSfxSource to end at the 0.6 given here.
    m->musicSource = source("Music", 0.5f);
    m->sfxSource = source("Sfx", 0.6f);
    m->extraSfxSource = source("ExtraSfx", 0.6f);
    m->anotherSfxSource = source("AnotherSfx", 0.9f);
    m->musicClip = clip("music", 30);
    m->winMusic = clip("win");
    m->failMusic = clip("fail");
    m->buttonClickSfx = clip("click");
    m->trovaleskSfx = clip("logo");
    m->waterSound = clip("water", 6);
    m->engineSound = clip("engine", 2);
    m->lapSound = clip("lap");
    m->nitroSfx = clip("nitro");
    m->kickSound = clip("kick");
    m->splashSound = clip("splash");
    m->bumpSound = clip("bump");
    m->countDown = {clip("cd3"), clip("cd2"), clip("cd1"), clip("go")};
  }
  // Copies the log from index `from` to its end; `from` must come from an earlier mark(), as an
  // index past the end would give an invalid range.
  std::vector<AudioRecord> since(size_t from) const {
    const auto& all = *audio.device().records();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }
  size_t mark() const { return audio.device().records()->size(); }
  std::vector<std::string> oneShots(size_t from, const engine::audio::AudioSource* s) const {
    std::vector<std::string> out;
    // Both the operation and the source must match, so a clip sent to another source, or started
    // with a plain Play, is missing from the result.
    for (auto& rec : since(from))
      if (rec.op == AudioOp::PlayOneShot && rec.source == s->id()) out.push_back(rec.clip);
    return out;
  }
};

}  // namespace

TEST_F(Fixture, EachOperationActsOnItsSource) {
  using Source = engine::audio::AudioSource;
  struct Case {
    const char* name;
    std::function<void()> op;
    Source* source;
    const char* clip;
  } overlays[] = {
      {"click", [this] { m->PlayButtonClick(); }, m->sfxSource, "click"},
      {"logo", [this] { m->PlayTrovaleskSfx(); }, m->sfxSource, "logo"},
      {"kick", [this] { m->PlayKickSound(); }, m->anotherSfxSource, "kick"},
      {"lap", [this] { m->PlayLapSound(); }, m->anotherSfxSource, "lap"},
      {"splash", [this] { m->PlaySplashSound(); }, m->anotherSfxSource, "splash"},
      {"nitro", [this] { m->PlayNitroSound(); }, m->anotherSfxSource, "nitro"},
      {"bump", [this] { m->PlayBumpSound(); }, m->anotherSfxSource, "bump"},
  };
  // Started first so that sfxSource holds a clip and a running loop that the overlays could
  // disturb.
  m->PlayEngineSound();
  for (const Case& c : overlays) {
    const size_t from = mark();
    c.op();
    EXPECT_EQ(oneShots(from, c.source), (std::vector<std::string>{c.clip})) << c.name;
    // sfxSource must still hold the engine clip, while anotherSfxSource was never given one and
    // stays at 0.
    EXPECT_EQ(c.source->clip(), c.source == m->sfxSource ? m->engineSound : 0u)
        << c.name << ": an overlay leaves the source's own clip alone";
  }
  EXPECT_TRUE(m->sfxSource->isPlaying()) << "overlays do not stop the engine loop";
}

TEST_F(Fixture, LoopsAndMusic) {
  m->PlayMusic(true);
  EXPECT_EQ(m->musicSource->clip(), m->musicClip);
  EXPECT_TRUE(m->musicSource->loop());
  EXPECT_TRUE(m->musicSource->isPlaying());

  const size_t from = mark();
  m->PlayWinMusic();
  // A one-shot does not count as playing here, so the jingle itself is looked for in the log.
  EXPECT_FALSE(m->musicSource->isPlaying());
  EXPECT_FALSE(m->musicSource->loop());
  EXPECT_EQ(oneShots(from, m->musicSource), (std::vector<std::string>{"win"}));

  m->PlayMusic(false);
  EXPECT_FALSE(m->musicSource->loop());

  m->ChangeEnginePitch(1.0f);
  m->PlayEngineSound();
  m->PlayWaterSound();
  EXPECT_TRUE(m->sfxSource->loop());
  EXPECT_TRUE(m->extraSfxSource->isPlaying());
  m->ChangeEnginePitch(0.6f);
  EXPECT_FLOAT_EQ(m->sfxSource->pitch(), 0.6f);
  m->StopWaterSound();
  EXPECT_FALSE(m->extraSfxSource->isPlaying());
}

TEST_F(Fixture, CountDownPlaysInOrderAndNothingPastTheEnd) {
  const size_t from = mark();
  // Five calls for four clips: the fifth must add no entry.
  for (int i = 0; i < 5; ++i) m->PlayCountDown();
  EXPECT_EQ(oneShots(from, m->anotherSfxSource),
            (std::vector<std::string>{"cd3", "cd2", "cd1", "go"}));
}

TEST_F(Fixture, EndOfRaceFadeRisesToFullThenFallsAndRests) {
  m->ResetSfxVolumes();
  m->PlayEngineSound();
  m->PlayWaterSound();
  // Pitch and count-down are moved off their starting values, so the checks after the fade show
  // that it puts them back.
  m->ChangeEnginePitch(1.4f);
  for (int i = 0; i < 4; ++i) m->PlayCountDown();

  std::vector<float> volumes;
  m->PlaySpeedDown();
  volumes.push_back(m->sfxSource->volume());
  EXPECT_FLOAT_EQ(m->extraSfxSource->volume(), 1.0f) << "first step in the frame of the call";
  // The limit of 100 frames ends the loop even if the fade never stops the source.
  for (int frame = 0; frame < 100 && m->sfxSource->isPlaying(); ++frame) {
    runFrames(r, 1);
    // Asked again after the frame, because once the source has stopped its volume is back at 0.6,
    // which would look like a rise.
    if (m->sfxSource->isPlaying()) volumes.push_back(m->sfxSource->volume());
  }
  EXPECT_FLOAT_EQ(volumes.front(), 1.0f);
  EXPECT_GT(volumes.back(), 0.0f) << "the fade never sets exactly 0";
  EXPECT_LT(volumes.back(), 0.01f);
  // The first sample is taken before any frame runs, so 90 samples mean 89 frames that ended with
  // the source still playing.
  EXPECT_NEAR(static_cast<double>(volumes.size()), 90.0, 2.0);
  for (size_t i = 1; i < volumes.size(); ++i) ASSERT_LE(volumes[i], volumes[i - 1]);

  EXPECT_FALSE(m->sfxSource->isPlaying());
  EXPECT_FALSE(m->extraSfxSource->isPlaying());
  EXPECT_FLOAT_EQ(m->sfxSource->volume(), 0.6f);
  EXPECT_FLOAT_EQ(m->extraSfxSource->volume(), 0.6f);
  EXPECT_FLOAT_EQ(m->sfxSource->pitch(), 1.0f);
  EXPECT_EQ(m->countDownIndex(), 0);

  // The next race's count-down starts from "3" again.
  const size_t from = mark();
  for (int i = 0; i < 4; ++i) m->PlayCountDown();
  EXPECT_EQ(oneShots(from, m->anotherSfxSource),
            (std::vector<std::string>{"cd3", "cd2", "cd1", "go"}));
}

TEST_F(Fixture, TheClickAfterAWinSoundsAtTheRestingVolumeAndPitch) {
  m->PlaySpeedDown();
  // Longer than the fade, which the test above measures at about 90 frames.
  runFrames(r, 100);
  const size_t from = mark();
  m->PlayButtonClick();
  auto recs = since(from);
  // Must stop the test on failure, since recs[0] is read next; it also shows that a click logs
  // exactly one entry.
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_FLOAT_EQ(recs[0].volume, 0.6f);
  EXPECT_FLOAT_EQ(recs[0].pitch, 1.0f);
}
