// The recording backend is what headless runs and game tests check sound against.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {
namespace {

// The rate of 1000 makes one sample last one millisecond, so 2.0 s becomes 2000 samples. The tests
// here depend on a clip's name and length; its content stays zero.
AudioClip silentClip(const char* name, double seconds) {
  return AudioClip::fromSamples(std::vector<float>(std::size_t(seconds * 1000), 0.0f), 1, 1000,
                                name);
}

// Setting up clips and the source leaves no record: the first expected row is the SetVolume call.
// Each row holds the source's state after the call, which is why the order of calls matters.
TEST(RecordingBackend, LogsEachCallWithVolumePitchAndGameTime) {
  AudioDevice audio = AudioDevice::open(AudioOptions::recording());
  EXPECT_EQ(audio.backendName(), "recording");
  const ClipId engine = audio.addClip(silentClip("engine_loop", 2.0));
  const ClipId click = audio.addClip(silentClip("click", 0.1));
  const SourceId sfx = audio.createSource();

  // The time set here is stamped on the calls that follow until the next setTime, so the first
  // four share 4.5.
  audio.setTime(4.5);
  audio.setVolume(sfx, 0.6f);
  audio.setLoop(sfx, true);
  audio.setClip(sfx, engine);
  audio.play(sfx);
  audio.setTime(5.0);
  audio.setPitch(sfx, 1.4f);
  audio.playOneShot(sfx, click, 0.5f);
  audio.setTime(6.25);
  audio.stop(sfx);

  struct Expected {
    AudioOp op;
    const char* clip;
    float volume, pitch;
    bool loop;
    double time;
  };
  // Volume and loop are set before a clip is assigned, so those two rows carry an empty clip name.
  // A one-shot logs its own clip with the source volume times its scale, 0.6 x 0.5 = 0.3, and
  // leaves the source's clip alone: Stop names engine_loop again.
  const Expected expected[] = {
      {AudioOp::SetVolume, "", 0.6f, 1.0f, false, 4.5},
      {AudioOp::SetLoop, "", 0.6f, 1.0f, true, 4.5},
      {AudioOp::SetClip, "engine_loop", 0.6f, 1.0f, true, 4.5},
      {AudioOp::Play, "engine_loop", 0.6f, 1.0f, true, 4.5},
      {AudioOp::SetPitch, "engine_loop", 0.6f, 1.4f, true, 5.0},
      {AudioOp::PlayOneShot, "click", 0.3f, 1.4f, true, 5.0},  // overlay at the source's level
      {AudioOp::Stop, "engine_loop", 0.6f, 1.4f, true, 6.25},
  };
  const std::vector<AudioRecord>& log = *audio.records();
  // Must stop the test on a mismatch, because the loop below indexes expected by the log's size.
  ASSERT_EQ(log.size(), std::size(expected));
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(toString(expected[i].op));
    EXPECT_EQ(log[i].source, sfx);
    EXPECT_EQ(log[i].op, expected[i].op);
    EXPECT_EQ(log[i].clip, expected[i].clip);
    EXPECT_FLOAT_EQ(log[i].volume, expected[i].volume);
    EXPECT_FLOAT_EQ(log[i].pitch, expected[i].pitch);
    EXPECT_EQ(log[i].loop, expected[i].loop);
    EXPECT_DOUBLE_EQ(log[i].time, expected[i].time);
  }
}

// Nothing is rendered here; moving the game time is what advances playback. The position is
// elapsed time times pitch, wrapped at the clip's length for a looping source.
TEST(RecordingBackend, FollowsPlaybackAgainstGameTime) {
  AudioDevice audio = AudioDevice::open(AudioOptions::recording());
  const ClipId oneSecond = audio.addClip(silentClip("lap", 1.0));
  const SourceId once = audio.createSource(), looped = audio.createSource();
  for (SourceId s : {once, looped}) audio.setClip(s, oneSecond);
  audio.setLoop(looped, true);
  audio.setPitch(looped, 2.0f);
  audio.play(once);
  audio.play(looped);

  audio.setTime(0.4);
  EXPECT_TRUE(audio.isPlaying(once));
  EXPECT_NEAR(audio.playbackPosition(once), 0.4, 1e-9);
  EXPECT_NEAR(audio.playbackPosition(looped), 0.8, 1e-9);  // pitch 2 runs twice as fast
  audio.setTime(1.1);
  EXPECT_FALSE(audio.isPlaying(once));  // a clip without loop ends by itself
  EXPECT_TRUE(audio.isPlaying(looped));
  EXPECT_NEAR(audio.playbackPosition(looped), 0.2, 1e-9);  // 2.2 s of clip wraps to 0.2

  audio.play(looped);  // play on a playing source starts over
  EXPECT_NEAR(audio.playbackPosition(looped), 0.0, 1e-9);
  audio.setClip(looped, oneSecond);  // a new clip starts stopped
  EXPECT_FALSE(audio.isPlaying(looped));
}

TEST(AudioDevice, IgnoresUnknownIdsAndBadValues) {
  AudioDevice audio = AudioDevice::open(AudioOptions::recording());
  const ClipId clip = audio.addClip(silentClip("kick", 0.5));
  // An empty clip gets no id of its own, so a failed load can be passed on without a check.
  EXPECT_EQ(audio.addClip(AudioClip{}), kNoClip);
  const SourceId s = audio.createSource();
  audio.setVolume(s, -2.0f);
  EXPECT_EQ(audio.volume(s), 0.0f);
  audio.setPitch(s, 0.0f);
  EXPECT_GT(audio.pitch(s), 0.0f);
  // NaN compares unequal to everything, so the next check fails if it is ever stored.
  audio.setVolume(s, std::nanf(""));
  EXPECT_EQ(audio.volume(s), 0.0f);
  // Counted after the valid calls. From here on nothing may add a record, not even destroySource
  // on a live source.
  const std::size_t logged = audio.records()->size();

  audio.setClip(s, clip + 100);  // no such clip
  audio.playOneShot(s, kNoClip);
  audio.destroySource(s);
  // Three kinds of dead id: destroyed, not handed out, and the null id.
  for (SourceId gone : {s, s + 100, kNoSource}) {
    audio.play(gone);
    audio.setVolume(gone, 1.0f);
    audio.playOneShot(gone, clip);
    EXPECT_FALSE(audio.isPlaying(gone));
    EXPECT_EQ(audio.clip(gone), kNoClip);
  }
  EXPECT_EQ(audio.records()->size(), logged);
  // A stale id held by game code therefore cannot steer a source created later.
  EXPECT_NE(audio.createSource(), s);  // ids are not reused
}

TEST(AudioDevice, MuteKeepsNoLog) {
  AudioDevice audio = AudioDevice::open(AudioOptions::mute());
  const SourceId s = audio.createSource();
  audio.setClip(s, audio.addClip(silentClip("water_loop", 1.0)));
  audio.play(s);
  EXPECT_EQ(audio.records(), nullptr);
  EXPECT_TRUE(audio.isPlaying(s));  // still tracks playback, so game logic sees the same
}

}  // namespace
}  // namespace engine::audio
