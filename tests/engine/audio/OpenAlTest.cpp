// Real OpenAL Soft: the loopback device renders what the game would hear; the speaker
// backend must survive a machine with no sound card.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixLimiter.h"
#include "engine/core/Log.h"
#include "engine/core/MathConstants.h"

// OpenAL Soft reads its driver list once, at its first call: set it before any test runs so
// the speaker backend opens the silent null driver instead of whatever this machine has.
static const bool kNullDriver = (setenv("ALSOFT_DRIVERS", "null", 0), true);

namespace engine::audio {
namespace {

constexpr int kRate = kLoopbackRate;
// OpenAL Soft's stereo output puts a centred mono source at this gain on each side
// (about -4.5 dB); stereo clips play straight through at full level.
constexpr double kCentre = 0.596;

AudioClip sine(const char* name, double hz, double seconds, float amplitude) {
  std::vector<float> s(std::size_t(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = amplitude * float(std::sin(2.0 * math::kPiD * hz * double(i) / kRate));
  }
  return AudioClip::fromSamples(std::move(s), 1, kRate, name);
}

// A short decaying tick, like the button click.
AudioClip tick() {
  std::vector<float> s(std::size_t(0.02 * kRate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    s[i] = float(0.8 * std::sin(2.0 * math::kPiD * 1500.0 * t) * std::exp(-t / 0.004));
  }
  return AudioClip::fromSamples(std::move(s), 1, kRate, "click");
}

// Left channel of the interleaved stereo capture between two times.
std::vector<double> left(std::span<const float> stereo, double from, double to) {
  std::vector<double> out;
  for (std::size_t f = std::size_t(from * kRate); f < std::size_t(to * kRate); ++f) {
    out.push_back(stereo[2 * f]);
  }
  return out;
}

double rms(const std::vector<double>& x) {
  double sum = 0.0;
  for (double v : x) sum += v * v;
  return x.empty() ? 0.0 : std::sqrt(sum / double(x.size()));
}

double magnitudeAt(const std::vector<double>& x, double hz) {
  const double w = 2.0 * math::kPiD * hz / kRate, c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (double v : x) {
    const double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / double(x.size());
}

AudioDevice loopback() {
  std::string warning;
  AudioDevice audio = AudioDevice::open(AudioOptions::file(""), &warning);
  EXPECT_EQ(warning, "");
  EXPECT_EQ(audio.backendName(), "loopback");
  return audio;
}

TEST(Loopback, RendersAClipAtItsLevelAndPitch) {
  AudioDevice audio = loopback();
  const ClipId a440 = audio.addClip(sine("a440", 440.0, 2.0, 0.5f));
  const SourceId s = audio.createSource();
  audio.setClip(s, a440);
  audio.play(s);
  for (int frame = 0; frame < 30; ++frame) audio.renderFrames(1.0f / 60.0f);  // 0.5 s
  audio.setPitch(s, 2.0f);
  for (int frame = 0; frame < 30; ++frame) audio.renderFrames(1.0f / 60.0f);

  const std::span<const float> out = audio.captured();
  EXPECT_EQ(out.size(), std::size_t(2 * kRate));  // frame steps add up without drift
  const std::vector<double> before = left(out, 0.1, 0.45), after = left(out, 0.6, 0.95);
  EXPECT_NEAR(magnitudeAt(before, 440.0), 0.5 * kCentre, 0.05);
  EXPECT_LT(magnitudeAt(before, 880.0), 0.02);
  EXPECT_NEAR(magnitudeAt(after, 880.0), 0.5 * kCentre, 0.05);
  EXPECT_LT(magnitudeAt(after, 440.0), 0.02);
  EXPECT_TRUE(audio.isPlaying(s));
  EXPECT_NEAR(audio.playbackPosition(s), 0.5 + 2.0 * 0.5, 0.05);
}

TEST(Loopback, StereoClipsKeepTheirSides) {
  AudioDevice audio = loopback();
  std::vector<float> stereo(2 * kRate / 2);
  for (std::size_t f = 0; f < stereo.size() / 2; ++f) {
    stereo[2 * f] = 0.5f * float(std::sin(2.0 * math::kPiD * 440.0 * double(f) / kRate));
    stereo[2 * f + 1] = 0.5f * float(std::sin(2.0 * math::kPiD * 660.0 * double(f) / kRate));
  }
  const SourceId s = audio.createSource();
  audio.setClip(s, audio.addClip(AudioClip::fromSamples(std::move(stereo), 2, kRate, "music")));
  audio.play(s);
  audio.renderFrames(0.4f);
  const std::vector<double> l = left(audio.captured(), 0.1, 0.3);
  EXPECT_NEAR(magnitudeAt(l, 440.0), 0.5, 0.03);
  EXPECT_LT(magnitudeAt(l, 660.0), 0.02);
}

TEST(Loopback, OneShotsOverlapFollowTheSourceAndStopWithIt) {
  AudioDevice audio = loopback();
  const ClipId click = audio.addClip(tick());
  const ClipId tone = audio.addClip(sine("tone", 300.0, 3.0, 0.4f));
  const SourceId s = audio.createSource();

  // Two clicks in a row both sound.
  audio.playOneShot(s, click);
  audio.renderFrames(0.05f);
  audio.playOneShot(s, click);
  audio.renderFrames(0.05f);
  const std::span<const float> clicks = audio.captured();
  const double first = rms(left(clicks, 0.0, 0.02)), second = rms(left(clicks, 0.05, 0.07));
  EXPECT_GT(first, 0.05);
  EXPECT_NEAR(second, first, 0.2 * first);

  // Two long one-shots at once add up (one restarted voice would sound once); halving the
  // source volume halves both.
  audio.playOneShot(s, tone, 0.5f);
  audio.playOneShot(s, tone, 0.5f);
  audio.renderFrames(0.3f);
  audio.setVolume(s, 0.5f);
  audio.renderFrames(0.3f);
  const double both = magnitudeAt(left(audio.captured(), 0.15, 0.35), 300.0);
  const double halved = magnitudeAt(left(audio.captured(), 0.45, 0.65), 300.0);
  EXPECT_NEAR(both, 0.4 * kCentre, 0.05);  // 2 x 0.5 x 0.4, centred
  EXPECT_NEAR(halved, 0.5 * both, 0.05 * both);

  audio.stop(s);
  audio.renderFrames(0.2f);
  // Silent once the stop's few milliseconds of fade have passed.
  EXPECT_LT(rms(left(audio.captured(), 0.75, 0.9)), 1e-4);
}

// Interleaved stereo tone, the same on both sides.
AudioClip stereoSine(const char* name, double hz, double seconds, float amplitude) {
  std::vector<float> s(2 * std::size_t(seconds * kRate));
  for (std::size_t f = 0; f < s.size() / 2; ++f) {
    s[2 * f] = s[2 * f + 1] =
        amplitude * float(std::sin(2.0 * math::kPiD * hz * double(f) / kRate));
  }
  return AudioClip::fromSamples(std::move(s), 2, kRate, name);
}

TEST(Loopback, LoudSoundsTogetherStayUnderTheCeilingAndQuietOnesPassAsTheyAre) {
  AudioDevice audio = loopback();
  EXPECT_LT(audio.outputCeiling(), std::pow(10.0f, -1.0f / 20.0f));
  const AudioClip quietClip = stereoSine("quiet", 330.0, 1.0, 0.5f);
  const ClipId quiet = audio.addClip(quietClip);
  const ClipId loud = audio.addClip(stereoSine("loud", 110.0, 0.4, 0.85f));
  const SourceId music = audio.createSource(), sfx = audio.createSource();
  audio.setClip(music, quiet);
  audio.setVolume(music, 0.4f);
  audio.play(music);
  for (int frame = 0; frame < 30; ++frame) audio.renderFrames(1.0f / 60.0f);  // 0.5 s
  // Two loud one-shots at once over the music: 0.85 + 0.85 + 0.2 mixed straight.
  audio.playOneShot(sfx, loud);
  audio.playOneShot(sfx, loud);
  for (int frame = 0; frame < 30; ++frame) audio.renderFrames(1.0f / 60.0f);

  const std::span<const float> out = audio.captured();
  ASSERT_EQ(out.size(), std::size_t(2 * kRate));
  float loudPeak = 0.0f;
  for (std::size_t i = std::size_t(2 * 0.5 * kRate); i < out.size(); ++i)
    loudPeak = std::max(loudPeak, std::abs(out[i]));
  EXPECT_LT(loudPeak, std::pow(10.0f, -1.0f / 20.0f));
  EXPECT_GT(loudPeak, std::pow(10.0f, -3.0f / 20.0f));
  // Before the look-ahead reaches the one-shots, the music is the clip at its volume, only
  // the limiter's few milliseconds later.
  const std::size_t lag = MixLimiter(2, kRate).latencyFrames();
  double worst = 0.0;
  for (std::size_t f = 0; f + lag < std::size_t(0.5 * kRate); ++f) {
    worst =
        std::max(worst, double(std::abs(out[2 * (f + lag)] - 0.4f * quietClip.samples()[2 * f])));
  }
  EXPECT_LT(worst, 1e-5);
}

// Both channels of the interleaved capture between two times.
std::vector<double> channel(std::span<const float> stereo, int side, double from, double to) {
  std::vector<double> out;
  for (std::size_t f = std::size_t(from * kRate); f < std::size_t(to * kRate); ++f)
    out.push_back(stereo[2 * f + std::size_t(side)]);
  return out;
}

// The world is left-handed (+x right when looking along +z); OpenAL's is not. A rival on the
// camera's right must be heard on the right, whichever way the camera faces, and quieter
// the farther it is; a flat source stays centred wherever the listener goes.
TEST(Loopback, PlacedSourcesSoundFromWhereTheyAreHeardFromTheListener) {
  struct Case {
    const char* what;
    AudioListener ear;
    Vec3 at;
    int loudSide;  // 0 left, 1 right
  };
  const AudioListener north{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  const AudioListener east{{10, 0, 0}, {1, 0, 0}, {0, 1, 0}};  // turned right, moved
  const std::vector<Case> cases = {
      {"+x while looking along +z", north, {6, 0, 0}, 1},
      {"-x while looking along +z", north, {-6, 0, 0}, 0},
      {"-z while looking along +x", east, {10, 0, -6}, 1},
      {"+z while looking along +x", east, {10, 0, 6}, 0},
  };
  for (const Case& c : cases) {
    AudioDevice audio = loopback();
    const SourceId s = audio.createSource();
    audio.setClip(s, audio.addClip(sine("engine", 300.0, 1.0, 0.5f)));
    audio.setLoop(s, true);
    audio.setListener(c.ear);
    audio.setPlacement(s, true, c.at);
    audio.play(s);
    audio.renderFrames(0.3f);
    const auto out = audio.captured();
    const double loud = rms(channel(out, c.loudSide, 0.1, 0.3));
    const double quiet = rms(channel(out, 1 - c.loudSide, 0.1, 0.3));
    EXPECT_GT(loud, 2.0 * quiet) << c.what;
    EXPECT_GT(loud, 0.1) << c.what;
  }

  AudioDevice audio = loopback();
  const ClipId tone = audio.addClip(sine("engine", 300.0, 1.0, 0.5f));
  const SourceId near = audio.createSource(), far = audio.createSource(),
                 flat = audio.createSource();
  for (SourceId s : {near, far, flat}) {
    audio.setClip(s, tone);
    audio.setLoop(s, true);
  }
  audio.setListener(east);
  audio.setPlacement(near, true, {10, 0, -6});
  audio.setPlacement(far, true, {10, 0, -60});
  audio.play(near);
  audio.renderFrames(0.3f);
  audio.stop(near);
  audio.play(far);
  audio.renderFrames(0.3f);
  audio.stop(far);
  audio.play(flat);
  audio.renderFrames(0.3f);
  const auto out = audio.captured();
  EXPECT_LT(rms(channel(out, 1, 0.4, 0.6)), 0.3 * rms(channel(out, 1, 0.1, 0.3)));
  EXPECT_NEAR(rms(channel(out, 0, 0.7, 0.9)), rms(channel(out, 1, 0.7, 0.9)), 1e-3);
}

// The loudest sample in the last millisecond before the first 10 ms of digital silence after
// `from`, or 0 if the sound never falls silent: above 0.05 is a sound that stops dead.
double edgeBeforeSilence(std::span<const float> stereo, double from) {
  const std::size_t run = kRate / 100, look = kRate / 1000;
  std::size_t silent = 0;
  for (std::size_t f = std::size_t(from * kRate); f < stereo.size() / 2; ++f) {
    silent = (stereo[2 * f] == 0.0f && stereo[2 * f + 1] == 0.0f) ? silent + 1 : 0;
    if (silent < run) continue;
    const std::size_t start = f + 1 - run;
    double peak = 0.0;
    for (std::size_t g = start - look; g < start; ++g)
      peak = std::max({peak, std::abs(double(stereo[2 * g])), std::abs(double(stereo[2 * g + 1]))});
    return peak;
  }
  return 0.0;
}

// Nothing stops dead: a stop, a new clip, a restart or the end of the source lets what was
// sounding fade (a few milliseconds by default, the source's fade-out where it has one),
// while the source goes on at once with what it does next.
TEST(Loopback, StoppedReplacedAndDestroyedSoundsFadeInsteadOfStoppingDead) {
  struct Case {
    const char* what;
    float fadeOut;
    void (*end)(AudioDevice&, SourceId);
    double silentBy;          // [Units: s] after the end
    bool withOneShot = true;  // a new clip leaves the source's one-shots alone
  };
  const std::vector<Case> cases = {
      {"stop", -1.0f, [](AudioDevice& a, SourceId s) { a.stop(s); }, 0.05},
      {"destroy", -1.0f, [](AudioDevice& a, SourceId s) { a.destroySource(s); }, 0.05},
      {"new clip", -1.0f, [](AudioDevice& a, SourceId s) { a.setClip(s, kNoClip); }, 0.05, false},
      {"stop, long fade", 1.0f, [](AudioDevice& a, SourceId s) { a.stop(s); }, 1.05},
      {"destroy, long fade", 1.0f, [](AudioDevice& a, SourceId s) { a.destroySource(s); }, 1.05},
  };
  for (const Case& c : cases) {
    AudioDevice audio = loopback();
    const SourceId s = audio.createSource();
    if (c.fadeOut >= 0.0f) audio.setFades(s, 0.0f, c.fadeOut);
    audio.setClip(s, audio.addClip(sine("loop", 200.0, 1.0, 0.8f)));
    audio.setLoop(s, true);
    audio.play(s);
    if (c.withOneShot) audio.playOneShot(s, audio.addClip(sine("shot", 500.0, 2.0, 0.8f)));
    for (int frame = 0; frame < 15; ++frame) audio.renderFrames(1.0f / 60.0f);
    c.end(audio, s);
    EXPECT_FALSE(audio.isPlaying(s)) << c.what;
    for (int frame = 0; frame < 90; ++frame) audio.renderFrames(1.0f / 60.0f);
    const auto out = audio.captured();
    EXPECT_LT(edgeBeforeSilence(out, 0.25), 0.05) << c.what;
    EXPECT_LT(rms(channel(out, 0, 0.25 + c.silentBy, 1.75)), 1e-4) << c.what;
    // Still sounding just after the end: a fade, not a cut.
    EXPECT_GT(rms(channel(out, 0, 0.25, 0.253)), 0.05) << c.what;
  }

  // A source that cuts at once, as before, is what the test above must catch.
  AudioDevice audio = loopback();
  const SourceId s = audio.createSource();
  audio.setFades(s, 0.0f, 0.0f);
  audio.setClip(s, audio.addClip(sine("loop", 200.0, 1.0, 0.8f)));
  audio.setLoop(s, true);
  audio.play(s);
  audio.renderFrames(0.2f + 0.5f / 200.0f + 0.25f / 200.0f);  // stop near a crest
  audio.stop(s);
  audio.renderFrames(0.1f);
  EXPECT_GT(edgeBeforeSilence(audio.captured(), 0.0), 0.05);
}

// Music changes: a restart of a fading source comes in from silence while the old playback
// fades under it, so the level's loop never starts at full level and never leaves a hole.
TEST(Loopback, AFadingSourceRestartsWithACrossfadeAndNoHole) {
  AudioDevice audio = loopback();
  const SourceId music = audio.createSource();
  audio.setFades(music, 1.0f, 1.0f);
  audio.setClip(music, audio.addClip(sine("old", 220.0, 1.0, 0.5f)));
  audio.setLoop(music, true);
  audio.play(music);
  for (int frame = 0; frame < 120; ++frame) audio.renderFrames(1.0f / 60.0f);  // 2 s
  audio.setClip(music, audio.addClip(sine("new", 330.0, 1.0, 0.5f)));
  audio.play(music);
  for (int frame = 0; frame < 120; ++frame) audio.renderFrames(1.0f / 60.0f);
  const auto out = audio.captured();

  // Comes in: quiet at first, full after its second.
  const double full = magnitudeAt(left(out, 1.5, 1.9), 220.0);
  EXPECT_NEAR(full, 0.5 * kCentre, 0.03);
  EXPECT_LT(rms(left(out, 0.0, 0.05)), 0.1 * rms(left(out, 1.5, 1.9)));
  // The old loop fades out over a second while the new one fades in.
  EXPECT_GT(magnitudeAt(left(out, 2.2, 2.4), 220.0), 0.1 * full);
  EXPECT_LT(magnitudeAt(left(out, 3.2, 3.6), 220.0), 0.02);
  EXPECT_NEAR(magnitudeAt(left(out, 3.2, 3.6), 330.0), full, 0.05);
  // No hole: every 50 ms of the change carries sound.
  for (double t = 1.9; t < 3.2; t += 0.05)
    EXPECT_GT(rms(left(out, t, t + 0.05)), 0.25 * rms(left(out, 1.5, 1.9))) << t;
}

TEST(Loopback, WritesTheMixToAWavFile) {
  const auto path = std::filesystem::temp_directory_path() / "wr_loopback_test.wav";
  {
    std::string warning;
    AudioDevice audio = AudioDevice::open(AudioOptions::file(path.string()), &warning);
    ASSERT_EQ(warning, "");
    const SourceId s = audio.createSource();
    audio.setClip(s, audio.addClip(sine("a440", 440.0, 1.0, 0.5f)));
    audio.setLoop(s, true);
    audio.play(s);
    for (int frame = 0; frame < 90; ++frame) audio.renderFrames(1.0f / 60.0f);
    std::string error;
    EXPECT_TRUE(audio.finish(&error)) << error;
    audio.renderFrames(1.0f);  // after finish: ignored, the file stays complete
  }
  std::string error;
  const AudioClip clip = AudioClip::load(path.string(), &error);
  ASSERT_FALSE(clip.empty()) << error;
  EXPECT_EQ(clip.channels(), 2);
  EXPECT_EQ(clip.sampleRate(), kRate);
  EXPECT_EQ(clip.frames(), std::size_t(1.5 * kRate));
  // The loop keeps sounding past the clip's one second.
  EXPECT_NEAR(magnitudeAt(left(clip.samples(), 1.1, 1.4), 440.0), 0.5 * kCentre, 0.05);
  std::filesystem::remove(path);
}

TEST(Loopback, AnUnwritableOutputFallsBackToSilenceWithOneWarning) {
  std::string warning;
  AudioDevice audio = AudioDevice::open(AudioOptions::file("/nonexistent-dir/out.wav"), &warning);
  EXPECT_NE(warning.find("/nonexistent-dir/out.wav"), std::string::npos);
  EXPECT_EQ(warning.find('\n'), std::string::npos);
  const SourceId s = audio.createSource();
  audio.play(s);
  audio.renderFrames(0.1f);  // silent, no crash
}

TEST(Loopback, WithoutAWarningSinkTheFallbackGoesToTheEngineLog) {
  std::vector<std::pair<log::Level, std::string>> lines;
  auto old = log::setSink(
      [&](log::Level level, std::string_view line) { lines.emplace_back(level, line); });
  { AudioDevice audio = AudioDevice::open(AudioOptions::file("/nonexistent-dir/out.wav")); }
  log::setSink(std::move(old));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, log::Level::Warning);
  EXPECT_NE(lines[0].second.find("/nonexistent-dir/out.wav"), std::string::npos) << lines[0].second;
  EXPECT_NE(lines[0].second.find("without sound"), std::string::npos) << lines[0].second;
}

TEST(Speakers, OpenWithoutASoundCard) {
  // With the null driver the default device opens; a device that cannot be found gives one
  // warning line and a silent game. Neither may crash or refuse to play.
  std::string warning;
  AudioDevice real = AudioDevice::open(AudioOptions::speakers(), &warning);
  EXPECT_TRUE(real.backendName() == "openal" || warning.find('\n') == std::string::npos);
  std::string missingWarning;
  AudioDevice missing =
      AudioDevice::open(AudioOptions::speakers("no such sound card"), &missingWarning);
  EXPECT_NE(missingWarning.find("no such sound card"), std::string::npos);
  EXPECT_EQ(missingWarning.find('\n'), std::string::npos);
  EXPECT_EQ(missing.backendName(), "mute");
  // The sound card holds loud moments at full scale (OpenAL Soft's limiter, asked for).
  if (real.backendName() == "openal") {
    EXPECT_EQ(real.outputCeiling(), 1.0f);
  }

  for (AudioDevice* audio : {&real, &missing}) {
    const ClipId clip = audio->addClip(sine("a440", 440.0, 0.2, 0.5f));
    const SourceId s = audio->createSource();
    audio->setClip(s, clip);
    audio->setLoop(s, true);
    audio->play(s);
    audio->playOneShot(s, clip, 0.5f);
    audio->setPitch(s, 1.6f);
    EXPECT_TRUE(audio->isPlaying(s));
    audio->stop(s);
    audio->destroySource(s);
  }
}

}  // namespace
}  // namespace engine::audio
