/*
 * Encodes RGBA pictures and stereo float sound with FFmpeg and muxes them into MP4 or WebM through
 * a caller's descriptor. The entry point builds the codec in a fixed order: muxer, both encoders
 * with their streams, the write callbacks, then the header. After that, pictures are converted to
 * YUV and encoded at once, while sound is converted and queued until a whole encoder frame is
 * there; both end in encode, which hands packets to the muxer. The first failure is kept in why,
 * and from then on further pictures and sound are refused. finish flushes both encoders before the
 * trailer is written.
 */
#include "engine/video/codec/VideoCodec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace engine::video {

namespace {

constexpr int kEncoderThreads = 4;

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Per quality: the picture's constant-quality factor and the encoder's speed, and the sound's
// bit rate. Fast presets: an export must keep up with the game on a machine of many cores.
struct Tuning {
  // Text, because it goes into an option dictionary as it is; a lower factor means better quality
  // and a larger file.
  const char* crf;
  const char* preset;  // H.264: x264's preset; VP9: cpu-used
  int64_t audioBitRate;
};
// The two containers need tables of their own, since the encoders' quality scales differ: Medium
// is 23 for H.264 but 34 for VP9. The last return serves only a quality outside the enum.
Tuning tuningFor(Container c, VideoQuality q) {
  if (c == Container::Mp4) {
    switch (q) {
      case VideoQuality::Low:
        return {"28", "veryfast", 96000};
      case VideoQuality::Medium:
        return {"23", "veryfast", 128000};
      case VideoQuality::High:
        return {"19", "faster", 192000};
    }
  }
  switch (q) {
    case VideoQuality::Low:
      return {"42", "8", 64000};
    case VideoQuality::Medium:
      return {"34", "8", 96000};
    case VideoQuality::High:
      return {"28", "7", 128000};
  }
  return {"23", "veryfast", 128000};
}

}  // namespace

// Owns every FFmpeg object below but not the descriptor. The pointers start as null and the
// destructor copes with null, so a codec that failed halfway through its setup can simply be
// deleted.
struct FfmpegCodec final : VideoCodec {
  int fd = -1;
  std::string why;  // the first failure
  VideoSettings settings;
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* scale = nullptr;
  SwrContext* resample = nullptr;
  AVAudioFifo* fifo = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  // Time stamp of the next picture in 1/60 s, which is also the number of pictures sent so far.
  int64_t nextPicture = 0;
  // Time stamp of the next sound frame, in samples at 48 kHz.
  int64_t nextSample = 0;
  bool finished = false;

  bool addPicture(const uint8_t* rgba, int repeats) override;
  bool addSound(std::span<const float> interleaved) override;
  bool finish() override;
  const std::string& error() const override { return why; }
  int64_t pictures() const override { return nextPicture; }

  ~FfmpegCodec() override {
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    sws_freeContext(scale);
    swr_free(&resample);
    if (fifo) av_audio_fifo_free(fifo);
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
    if (io) {
      // avio_context_free does not free the buffer, and FFmpeg may have replaced the one it was
      // given, so it is freed through the context's own pointer.
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    if (format) avformat_free_context(format);
  }

  // Keeps the first reason, since later failures mostly follow from it, and returns false so that
  // callers can return the call itself.
  bool fail(const std::string& reason) {
    if (why.empty()) why = reason;
    return false;
  }

  // The muxer's writes and seeks, straight to the descriptor: every byte is checked.
  static int writePacket(void* opaque, uint8_t* data, int size) {
    auto* self = static_cast<FfmpegCodec*>(opaque);
    int left = size;
    while (left > 0) {
      // write may take only a part: of 65536 bytes with 40000 written, the loop goes on with the
      // other 25536. A signal before the first byte is only a reason to try again.
      const ssize_t n = ::write(self->fd, data, size_t(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of 0 bytes sets no errno, so it is reported as a full disk; it also ends a loop
        // that would make no progress.
        self->fail(std::string("cannot write: ") + std::strerror(n < 0 ? errno : ENOSPC));
        return AVERROR(EIO);
      }
      data += n;
      left -= int(n);
    }
    return size;
  }
  static int64_t seekTo(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<FfmpegCodec*>(opaque);
    // The muxer asks for the file's size here, not for a move, so the position is put back after
    // looking at the end.
    if (whence == AVSEEK_SIZE) {
      const off_t here = ::lseek(self->fd, 0, SEEK_CUR);
      const off_t end = ::lseek(self->fd, 0, SEEK_END);
      ::lseek(self->fd, here, SEEK_SET);
      return end;
    }
    // AVSEEK_FORCE is FFmpeg's own flag, which lseek does not know.
    const off_t at = ::lseek(self->fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
  }

  bool openVideo(Container container, const Tuning& tuning) {
    const char* name = container == Container::Mp4 ? "libx264" : "libvpx-vp9";
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) return fail(std::string("no ") + name + " encoder in this FFmpeg");
    video = avcodec_alloc_context3(codec);
    video->width = settings.width;
    video->height = settings.height;
    video->time_base = AVRational{1, kFramesPerSecond};
    video->framerate = AVRational{kFramesPerSecond, 1};
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most 120 pictures, or 2 s, between key frames, which bounds how far a player must decode
    // after a seek.
    video->gop_size = 2 * kFramesPerSecond;
    // The conversion below uses the standard-definition matrix; the file says so.
    video->colorspace = AVCOL_SPC_SMPTE170M;
    video->color_range = AVCOL_RANGE_MPEG;
    // A fixed count: the encoders' output depends on it, so that the same run gives the same
    // file on any machine; four keep 60 frames a second of 720p in hand at these presets
    // without crowding the software renderer's threads (or holding a picture per thread).
    video->thread_count = kEncoderThreads;
    // Such containers keep the codec's headers once for the stream instead of in the packets. The
    // flag must be set before the encoder is opened, and the parameters copied after it, to carry
    // those headers along.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "crf", tuning.crf, 0);
    if (container == Container::Mp4) {
      av_dict_set(&options, "preset", tuning.preset, 0);
    } else {
      // With a bit rate of 0, libvpx takes crf as constant quality; otherwise the rate would act
      // as a cap.
      av_dict_set(&options, "b", "0", 0);
      av_dict_set(&options, "deadline", "realtime", 0);
      av_dict_set(&options, "cpu-used", tuning.preset, 0);
      av_dict_set(&options, "row-mt", "1", 0);
    }
    const int code = avcodec_open2(video, codec, &options);
    av_dict_free(&options);
    if (code < 0)
      return fail(std::string("cannot open the ") + name + " encoder: " + avError(code));
    videoStream = avformat_new_stream(format, nullptr);
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    avcodec_parameters_from_context(videoStream->codecpar, video);
    // Both sizes are the same, so only the pixel format changes.
    scale = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width,
                           settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                           nullptr);
    picture = av_frame_alloc();
    picture->format = video->pix_fmt;
    picture->width = settings.width;
    picture->height = settings.height;
    if (!scale || av_frame_get_buffer(picture, 0) < 0)
      return fail("cannot set up the picture conversion");
    return true;
  }

  bool openAudio(Container container, const Tuning& tuning) {
    const char* name = container == Container::Mp4 ? "aac" : "libopus";
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) return fail(std::string("no ") + name + " encoder in this FFmpeg");
    audio = avcodec_alloc_context3(codec);
    audio->sample_rate = kAudioRate;
    av_channel_layout_default(&audio->ch_layout, kAudioChannels);
    // The encoder's first listed format is taken, and the resampler below converts to it.
    audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    audio->bit_rate = tuning.audioBitRate;
    audio->time_base = AVRational{1, kAudioRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int code = avcodec_open2(audio, codec, nullptr);
    if (code < 0)
      return fail(std::string("cannot open the ") + name + " encoder: " + avError(code));
    audioStream = avformat_new_stream(format, nullptr);
    audioStream->time_base = audio->time_base;
    avcodec_parameters_from_context(audioStream->codecpar, audio);
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, kAudioChannels);
    // The rate and the channels stay the same; only the sample format and its layout in memory
    // change, from interleaved float to what the encoder takes.
    if (swr_alloc_set_opts2(&resample, &audio->ch_layout, audio->sample_fmt, kAudioRate, &stereo,
                            AV_SAMPLE_FMT_FLT, kAudioRate, 0, nullptr) < 0 ||
        swr_init(resample) < 0)
      return fail("cannot set up the sound conversion");
    // 4096 samples is only the first size: the queue grows when more is written.
    fifo = av_audio_fifo_alloc(audio->sample_fmt, kAudioChannels, 4096);
    sound = av_frame_alloc();
    return fifo && sound;
  }

  // Sends one frame (or the end, for nullptr) and writes every packet that comes out.
  bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    int code = avcodec_send_frame(codec, frame);
    if (code < 0) return fail("cannot encode: " + avError(code));
    while (true) {
      code = avcodec_receive_packet(codec, packet);
      // Neither is a failure: EAGAIN means the encoder wants more input before its next packet,
      // EOF that it is fully flushed.
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
      if (code < 0) return fail("cannot encode: " + avError(code));
      // The muxer may have replaced the stream's time base when the header was written. With
      // WebM's milliseconds, picture 3 at 1/60 s becomes 50.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The muxer holds packets back to order sound and pictures by time. It takes over the
      // packet's data, so the same packet can be filled again in the next round.
      code = av_interleaved_write_frame(format, packet);
      // A reason already noted by writePacket, such as a full disk, says more than the muxer's
      // general error code.
      if (code < 0) return fail(why.empty() ? "cannot write: " + avError(code) : why);
    }
  }

  // Encodes whole sound frames from the queue (and, at the end, what is left).
  bool drainSound(bool last) {
    // A frame_size of 0 means the encoder takes any length. With frames of 1024, two calls of 800
    // samples give nothing, then one frame with 576 samples left over; those wait for more sound
    // or for the last call.
    const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
    while (av_audio_fifo_size(fifo) >= size || (last && av_audio_fifo_size(fifo) > 0)) {
      const int n = std::min(size, av_audio_fifo_size(fifo));
      // The encoder may still hold the previous buffer, so each frame gets a new one.
      av_frame_unref(sound);
      sound->nb_samples = n;
      sound->format = audio->sample_fmt;
      sound->sample_rate = kAudioRate;
      av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
      if (av_frame_get_buffer(sound, 0) < 0) return fail("out of memory for the sound");
      av_audio_fifo_read(fifo, reinterpret_cast<void**>(sound->data), n);
      sound->pts = nextSample;
      nextSample += n;
      if (!encode(audio, audioStream, sound)) return false;
    }
    return true;
  }
};

}  // namespace engine::video

// The module's entry point (VideoCodec.h).
extern "C" __attribute__((visibility("default"))) engine::video::VideoCodec*
wakerider_open_video_codec(int fd, engine::video::Container container,
                           const engine::video::VideoSettings& settings, std::string* error) {
  using namespace engine::video;
  // The encoders' own statistics and notes would drown the game's one-line errors.
  av_log_set_level(AV_LOG_ERROR);
  // Until the release at the end, each early return deletes the half-built codec; failed copies
  // the reason out before that.
  auto impl = std::make_unique<FfmpegCodec>();
  impl->fd = fd;
  impl->settings = settings;
  auto failed = [&]() -> VideoCodec* {
    if (error) *error = impl->why;
    return nullptr;
  };
  // YUV 4:2:0 keeps one colour sample for each 2 x 2 pixels.
  if (settings.width < 2 || settings.height < 2 || settings.width % 2 || settings.height % 2) {
    impl->fail("the picture must be at least 2 x 2 pixels, with even sides");
    return failed();
  }
  const char* muxer = container == Container::Mp4 ? "mp4" : "webm";
  if (avformat_alloc_output_context2(&impl->format, nullptr, muxer, nullptr) < 0) {
    impl->fail(std::string("no ") + muxer + " muxer in this FFmpeg");
    return failed();
  }
  // Deterministic files: the same run gives the same bytes (no clock in the header).
  impl->format->flags |= AVFMT_FLAG_BITEXACT;
  const Tuning tuning = tuningFor(container, settings.quality);
  // Both streams must exist before the header is written, since it describes them.
  if (!impl->openVideo(container, tuning) || !impl->openAudio(container, tuning)) return failed();
  constexpr int kBuffer = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
  // The callbacks get the codec's address, which stays valid because release hands over the same
  // object. The 1 makes the context writable, and there is no read callback.
  impl->io = avio_alloc_context(buffer, kBuffer, 1, impl.get(), nullptr, &FfmpegCodec::writePacket,
                                &FfmpegCodec::seekTo);
  impl->format->pb = impl->io;
  impl->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  impl->packet = av_packet_alloc();
  const int code = avformat_write_header(impl->format, nullptr);
  if (code < 0) {
    impl->fail("cannot start the file: " + avError(code));
    return failed();
  }
  // The caller owns the codec from here on and has to delete it.
  return impl.release();
}

namespace engine::video {

bool FfmpegCodec::addPicture(const uint8_t* rgba, int repeats) {
  FfmpegCodec& m = *this;
  if (!m.why.empty() || m.finished) return false;
  if (repeats <= 0) return true;
  // The encoder may still refer to the last picture's buffer; this gives the frame one of its own
  // before the conversion writes into it.
  if (av_frame_make_writable(m.picture) < 0) return m.fail("out of memory for the picture");
  const uint8_t* source[1] = {rgba};
  // Bytes per row, without padding: 1280 pixels make 5120.
  const int stride[1] = {m.settings.width * 4};
  sws_scale(m.scale, source, stride, 0, m.settings.height, m.picture->data, m.picture->linesize);
  // With nextPicture at 10, three repeats get the time stamps 10, 11 and 12 and leave it at 13.
  for (int i = 0; i < repeats; ++i) {
    // A held picture is the same frame again: the encoder keeps its own reference to it.
    m.picture->pts = m.nextPicture++;
    if (!m.encode(m.video, m.videoStream, m.picture)) return false;
  }
  return true;
}

bool FfmpegCodec::addSound(std::span<const float> interleaved) {
  FfmpegCodec& m = *this;
  if (!m.why.empty() || m.finished) return false;
  // Counted per channel pair: 1600 floats are 800 sound frames.
  const int frames = int(interleaved.size() / kAudioChannels);
  if (frames == 0) return true;
  // An upper bound that includes samples the resampler still holds; the real count is what
  // swr_convert returns.
  const int room = swr_get_out_samples(m.resample, frames);
  uint8_t** converted = nullptr;
  if (av_samples_alloc_array_and_samples(&converted, nullptr, kAudioChannels, room,
                                         m.audio->sample_fmt, 0) < 0)
    return m.fail("out of memory for the sound");
  const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(interleaved.data())};
  const int got = swr_convert(m.resample, converted, room, in, frames);
  bool ok = got >= 0;
  if (ok && got > 0)
    ok = av_audio_fifo_write(m.fifo, reinterpret_cast<void**>(converted), got) == got;
  // The samples of all channels are one block, freed through the first pointer; the array of
  // pointers goes after it.
  av_freep(&converted[0]);
  av_freep(&converted);
  if (!ok) return m.fail("cannot convert the sound");
  return m.drainSound(false);
}

bool FfmpegCodec::finish() {
  FfmpegCodec& m = *this;
  // A second call repeats the first one's outcome and writes nothing.
  if (m.finished) return m.why.empty();
  // The rest of the queue has to be encoded before the null frame, after which an encoder accepts
  // no more input. Flushing then brings out the packets each encoder still held back.
  const bool ok = m.why.empty() && m.drainSound(true) &&
                  m.encode(m.audio, m.audioStream, nullptr) &&
                  m.encode(m.video, m.videoStream, nullptr);
  // Set on failure too, so that no later call reaches a flushed encoder.
  m.finished = true;
  if (!ok) return false;
  // Completes the file with what is known only at its end, such as the MP4 index, so it has to
  // follow the last packet.
  const int code = av_write_trailer(m.format);
  avio_flush(m.io);
  if (code < 0)
    return m.fail(m.why.empty() ? "cannot complete the file: " + avError(code) : m.why);
  // The flush returns no result, but a failed write in it has set why through writePacket.
  return m.why.empty();
}

}  // namespace engine::video
