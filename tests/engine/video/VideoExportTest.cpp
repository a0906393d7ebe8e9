// Whole exports written through VideoExport and read back with FFmpeg's decoders, as a player
// would watch them: the streams, their length, the picture and the sound in step, and what an
// export that cannot finish leaves behind (nothing).
#include "engine/video/VideoEncoder.h"
#include "engine/video/VideoExport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::video {
namespace {

// The encoders' module sits beside the game, not beside this test.
const bool kCodecModule = (engine::video::VideoEncoder::useCodecModule(WR_VIDEO_CODEC), true);


namespace fs = std::filesystem;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kSamplesPerFrame = kAudioRate / kFramesPerSecond;  // 800

// A fresh folder per test; whatever an export leaves in it is seen.
struct Folder {
  fs::path path;
  Folder() {
    path = fs::temp_directory_path() /
           ("wakerider_video_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path)) names.push_back(e.path().filename());
    return names;
  }
};

struct Decoded {
  std::string videoCodec, audioCodec;
  int videoStreams = 0, audioStreams = 0;
  AVRational frameRate{0, 1};
  int sampleRate = 0, channels = 0;
  std::vector<double> brightness;  // each picture's mean luma, 0..255
  std::vector<float> left;         // the sound's left channel
};

Decoded decode(const std::string& path) {
  Decoded out;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return out;
  avformat_find_stream_info(format, nullptr);
  std::vector<AVCodecContext*> codecs(format->nb_streams, nullptr);
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* p = format->streams[i]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(p->codec_id);
    if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
      ++out.videoStreams;
      out.videoCodec = avcodec_get_name(p->codec_id);
      out.frameRate = format->streams[i]->avg_frame_rate;
    } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
      ++out.audioStreams;
      out.audioCodec = avcodec_get_name(p->codec_id);
      out.sampleRate = p->sample_rate;
      out.channels = p->ch_layout.nb_channels;
    }
    codecs[i] = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(codecs[i], p);
    avcodec_open2(codecs[i], codec, nullptr);
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto take = [&](AVCodecContext* c) {
    while (avcodec_receive_frame(c, frame) == 0) {
      if (c->codec_type == AVMEDIA_TYPE_VIDEO) {
        double sum = 0;
        for (int y = 0; y < frame->height; ++y)
          for (int x = 0; x < frame->width; ++x) sum += frame->data[0][y * frame->linesize[0] + x];
        out.brightness.push_back(sum / (frame->width * frame->height));
      } else if (frame->format == AV_SAMPLE_FMT_FLTP) {
        const auto* l = reinterpret_cast<const float*>(frame->data[0]);
        out.left.insert(out.left.end(), l, l + frame->nb_samples);
      } else if (frame->format == AV_SAMPLE_FMT_FLT) {
        const auto* s = reinterpret_cast<const float*>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i) out.left.push_back(s[i * out.channels]);
      }
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    AVCodecContext* c = codecs[size_t(packet->stream_index)];
    // A decoder with frames still to hand out takes no packet until they are taken.
    while (avcodec_send_packet(c, packet) == AVERROR(EAGAIN)) take(c);
    take(c);
    av_packet_unref(packet);
  }
  for (AVCodecContext* c : codecs) {
    avcodec_send_packet(c, nullptr);
    take(c);
  }
  for (AVCodecContext*& c : codecs) avcodec_free_context(&c);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avformat_close_input(&format);
  return out;
}

void paint(std::vector<uint8_t>& rgba, uint8_t grey) {
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = rgba[i + 1] = rgba[i + 2] = grey;
    rgba[i + 3] = 255;
  }
}

// A run of `frames` frames, black and silent but for frame `flash`: a white picture and a
// full-scale burst starting with it, as a kick's starburst and thump. Frame `held` is shown
// twice and the frame after it dropped (its sound still goes in).
struct Clip {
  int frames = 90;
  int flash = 45;
  int held = -1;
};

void record(VideoExport& video, const Clip& run) {
  std::vector<float> sound(size_t(kSamplesPerFrame) * 2);
  for (int i = 0; i < run.frames; ++i) {
    const bool lit = i == run.flash;
    paint(video.nextPicture(), lit ? 235 : 16);
    for (size_t s = 0; s < sound.size(); ++s)
      sound[s] = lit ? ((s / 2) % 40 < 20 ? 0.9f : -0.9f) : 0.0f;
    int shown = 1;
    if (i == run.held) shown = 2;
    if (run.held >= 0 && i == run.held + 1) shown = 0;
    // The mix comes in pieces of its own size, not one per frame.
    video.addSound(std::span<const float>(sound).first(600));
    video.addSound(std::span<const float>(sound).subspan(600));
    video.commit(shown);
  }
}

int firstAbove(const std::vector<double>& values, double threshold) {
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] > threshold) return int(i);
  return -1;
}

TEST(VideoExport, BothContainersCarryTheirStreamsWithPictureAndSoundInStep) {
  struct Case {
    const char* file;
    const char* video;
    const char* audio;
  };
  for (const Case& c : {Case{"clip.mp4", "h264", "aac"}, Case{"clip.webm", "vp9", "opus"}}) {
    SCOPED_TRACE(c.file);
    Folder folder;
    const std::string path = (folder.path / c.file).string();
    VideoExport video;
    std::string error;
    ASSERT_TRUE(video.start(path, {kWidth, kHeight, VideoQuality::Medium}, &error)) << error;
    const Clip run;
    record(video, run);
    ASSERT_TRUE(video.finish(&error)) << error;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{c.file});  // no temporary left
    EXPECT_EQ(video.progress().framesDone, run.frames);

    const Decoded d = decode(path);
    EXPECT_EQ(d.videoStreams, 1);
    EXPECT_EQ(d.audioStreams, 1);
    EXPECT_EQ(d.videoCodec, c.video);
    EXPECT_EQ(d.audioCodec, c.audio);
    EXPECT_EQ(d.frameRate.num, 60 * d.frameRate.den);
    EXPECT_EQ(d.sampleRate, 48000);
    EXPECT_EQ(d.channels, 2);
    // From the first frame to the last, to the frame; the sound as long within a frame.
    ASSERT_EQ(int(d.brightness.size()), run.frames);
    EXPECT_NEAR(double(d.left.size()), double(run.frames * kSamplesPerFrame), kSamplesPerFrame);
    // The flash and the burst land in the same video frame.
    EXPECT_EQ(firstAbove(d.brightness, 128.0), run.flash);
    std::vector<double> loud(d.left.begin(), d.left.end());
    for (double& v : loud) v = std::abs(v);
    const int onset = firstAbove(loud, 0.4);
    ASSERT_GE(onset, 0);
    EXPECT_EQ(onset / kSamplesPerFrame, run.flash) << "the burst starts at sample " << onset;
  }
}

TEST(VideoExport, AHeldFrameIsShownTwiceAndTheNextDroppedKeepingTheLength) {
  Folder folder;
  const std::string path = (folder.path / "held.mp4").string();
  VideoExport video;
  std::string error;
  ASSERT_TRUE(video.start(path, {kWidth, kHeight, VideoQuality::Low}, &error)) << error;
  Clip run;
  run.flash = 30;
  run.held = 30;
  record(video, run);
  ASSERT_TRUE(video.finish(&error)) << error;
  EXPECT_EQ(video.progress().framesDone, run.frames);
  const Decoded d = decode(path);
  ASSERT_EQ(int(d.brightness.size()), run.frames);
  EXPECT_GT(d.brightness[30], 128.0);
  EXPECT_GT(d.brightness[31], 128.0);  // held
  EXPECT_LT(d.brightness[32], 128.0);
}

// Every way an export can fail to start: one line naming the file, and nothing made.
TEST(VideoExport, AnExportThatCannotStartSaysWhichFileAndLeavesNothing) {
  Folder folder;
  std::ofstream(folder.path / "notes.txt") << "a file, not a folder";
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {(folder.path / "clip.avi").string(), "unknown extension"},
      {(folder.path / "clip").string(), "unknown extension"},
      {(folder.path / "missing" / "clip.mp4").string(), "No such file or directory"},
      {(folder.path / "notes.txt" / "clip.mp4").string(), "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    VideoExport video;
    std::string error;
    EXPECT_FALSE(video.start(c.path, {kWidth, kHeight, VideoQuality::Medium}, &error));
    EXPECT_FALSE(video.active());
    EXPECT_NE(error.find("cannot write the video file " + c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"notes.txt"});
}

// A disk that fills up during the export (the file size limit stands in for it): the export
// reports the file and the reason, and removes what it wrote.
TEST(VideoExport, ADiskThatFillsUpEndsTheExportAndLeavesNothing) {
  Folder folder;
  const std::string path = (folder.path / "full.mp4").string();
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  rlimit small = old;
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  VideoExport video;
  std::string error;
  const bool started = video.start(path, {320, 240, VideoQuality::High}, &error);
  bool failedEarly = false;
  if (started) {
    // Noise does not compress: the file outgrows the limit within a few frames.
    uint32_t seed = 1;
    for (int i = 0; i < 120 && !failedEarly; ++i) {
      for (uint8_t& b : video.nextPicture())
        b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
      video.commit(1);
      failedEarly = video.failed();
    }
  }
  const bool finished = started && video.finish(&error);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  ASSERT_TRUE(started) << error;
  EXPECT_FALSE(finished);
  EXPECT_NE(error.find("cannot write the video file " + path), std::string::npos) << error;
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_TRUE(folder.entries().empty());
}

TEST(VideoExport, ACancelledExportLeavesNothing) {
  Folder folder;
  const std::string path = (folder.path / "cancelled.webm").string();
  VideoExport video;
  std::string error;
  ASSERT_TRUE(video.start(path, {kWidth, kHeight, VideoQuality::Medium}, &error)) << error;
  Clip run;
  run.frames = 50;
  record(video, run);
  EXPECT_EQ(folder.entries().size(), 1u);  // the temporary file, not under the final name
  EXPECT_FALSE(fs::exists(path));
  video.cancel();
  EXPECT_TRUE(folder.entries().empty());
  EXPECT_FALSE(video.active());
}

}  // namespace
}  // namespace engine::video
