// The decoder backend: FFmpeg's demuxers and decoders read the file, swscale
// turns each picture into the copy mode's pixels.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/sys/Path.h"
#include "platform/video/DecoderLibraries.h"
#include "platform/video/SoundRing.h"
#include "platform/video/VideoInternal.h"

namespace orka::platform {

namespace {

// The libraries' calls; a stream is made only once they are open.
const video_detail::DecoderLibraries& av() { return *video_detail::decoderLibraries(nullptr); }

// Larger pictures are taken for a broken header.
constexpr int c_maxSide = 8192;

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av().av_strerror(code, text, sizeof text);
  return text;
}

class DecoderStream final : public IVideo {
 public:
  ~DecoderStream() override {
    av().sws_freeContext(m_sws);
    av().av_packet_free(&m_packet);
    av().av_frame_free(&m_picture);
    av().av_frame_free(&m_scratch);
    av().av_frame_free(&m_sound);
    av().avcodec_free_context(&m_audio);
    av().avcodec_free_context(&m_codec);
    av().avformat_close_input(&m_format);
  }

  // False with the reason when the file holds no video that decodes.
  bool open(const std::string& path, IDirectSound8* soundOutput, std::string& error) {
    std::string file = resolvePath(path);
    int rc = av().avformat_open_input(&m_format, file.c_str(), nullptr, nullptr);
    if (rc < 0) return fail(error, avError(rc));
    if ((rc = av().avformat_find_stream_info(m_format, nullptr)) < 0) return fail(error, avError(rc));
    const AVCodec* decoder = nullptr;
    m_stream = av().av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m_stream < 0 || !decoder) return openSoundOnly(soundOutput, error);
    AVStream* stream = m_format->streams[m_stream];
    const AVCodecParameters* par = stream->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > c_maxSide || par->height > c_maxSide)
      return fail(error, "bad picture size");
    m_width = uint32_t(par->width), m_height = uint32_t(par->height);
    AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                        : stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = AVRational{25, 1};
    m_rateNum = uint32_t(rate.num), m_rateDen = uint32_t(rate.den);
    m_frames = countFrames(stream, rate);

    m_codec = av().avcodec_alloc_context3(decoder);
    if (!m_codec) return fail(error, "out of memory");
    if ((rc = av().avcodec_parameters_to_context(m_codec, par)) < 0) return fail(error, avError(rc));
    m_codec->thread_count = 1;
    if ((rc = av().avcodec_open2(m_codec, decoder, nullptr)) < 0) return fail(error, avError(rc));
    m_packet = av().av_packet_alloc();
    m_picture = av().av_frame_alloc();
    m_scratch = av().av_frame_alloc();
    if (!m_packet || !m_picture || !m_scratch) return fail(error, "out of memory");
    if (soundOutput) openSound(soundOutput);
    m_pacer.restart();
    return true;
  }

  uint32_t width() const override { return m_width; }
  uint32_t height() const override { return m_height; }
  uint32_t frameCount() const override { return m_frames; }
  uint32_t frameNumber() const override { return m_frameNumber; }
  uint32_t frameRateNumerator() const override { return m_rateNum; }
  uint32_t frameRateDenominator() const override { return m_rateDen; }

  bool wait() override { return !m_pacer.due(m_frameNumber, m_rateNum, m_rateDen); }

  bool decode() override {
    if (m_stream < 0) return readSoundThroughFrame();
    if (!m_videoOn) return skipToNextPicture();
    // Catches up when frames were stepped over without decoding.
    while (m_decodedThrough < m_frameNumber) {
      if (!receivePicture()) return false;
      ++m_decodedThrough;
    }
    return true;
  }

  void nextFrame() override {
    if (++m_frameNumber <= m_frames) return;
    m_frameNumber = 1;
    av().av_seek_frame(m_format, -1, 0, AVSEEK_FLAG_BACKWARD);
    if (m_codec) av().avcodec_flush_buffers(m_codec);
    m_decodedThrough = 0;
    m_soundReadTo = 0;
    m_endOfFile = false;
    if (m_audio) av().avcodec_flush_buffers(m_audio);
    m_pacer.restart();
  }

  bool copyFrame(void* memory, int32_t pitch, uint32_t memoryHeight, uint32_t x, uint32_t y,
                 uint32_t mode) override {
    uint32_t bytes = video_detail::copyModeBytes(mode);
    if (!memory || !bytes || pitch <= 0 || !m_havePicture) return false;
    AVPixelFormat target = bytes == 4 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_RGB565LE;
    m_sws = av().sws_getCachedContext(m_sws, m_picture->width, m_picture->height, AVPixelFormat(m_picture->format),
                                 int(m_width), int(m_height), target, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_sws) return false;
    // Converted whole, then clipped into the memory.
    int linePitch = int(m_width * bytes);
    m_converted.resize(size_t(linePitch) * m_height);
    uint8_t* planes[4] = {m_converted.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {linePitch, 0, 0, 0};
    if (av().sws_scale(m_sws, m_picture->data, m_picture->linesize, 0, m_picture->height, planes, pitches) <= 0)
      return false;
    auto [w, h] = video_detail::copyArea(m_width, m_height, pitch, memoryHeight, x, y, bytes);
    for (uint32_t row = 0; row < h; ++row) {
      std::memcpy(static_cast<uint8_t*>(memory) + size_t(y + row) * uint32_t(pitch) + size_t(x) * bytes,
                  m_converted.data() + size_t(row) * uint32_t(linePitch), size_t(w) * bytes);
    }
    return true;
  }

  void pause(bool paused) override {
    m_pacer.pause(paused);
    m_paused = paused;
    m_ring.play(m_soundOn && !paused);
  }
  void setVolume(int32_t volume) override {
    volume = std::clamp(volume, 0, VIDEO_VOLUME_MAX);
    if (volume != m_volume) m_ring.setVolume(volume);
    m_volume = volume;
  }
  void setSoundOn(bool on) override {
    m_soundOn = on;
    if (!on) m_ring.clearPending();
    m_ring.play(on && !m_paused);
  }
  void setVideoOn(bool on) override { m_videoOn = on; }

 private:
  static bool fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
  }

  uint32_t countFrames(const AVStream* stream, AVRational rate) const {
    int64_t n = stream->nb_frames;
    if (n <= 0 && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
      n = av().av_rescale_q(stream->duration, stream->time_base, av_inv_q(rate));
    if (n <= 0 && m_format->duration > 0) n = av().av_rescale_q(m_format->duration, AV_TIME_BASE_Q, av_inv_q(rate));
    return uint32_t(std::clamp<int64_t>(n, 1, INT32_MAX));
  }

  // The next picture of the stream into m_picture; false at its end or on
  // data that does not decode.
  bool receivePicture() {
    for (;;) {
      int rc = av().avcodec_receive_frame(m_codec, m_scratch);
      if (rc == 0) {
        av().av_frame_unref(m_picture);
        av().av_frame_move_ref(m_picture, m_scratch);
        m_havePicture = true;
        return true;
      }
      if (rc != AVERROR(EAGAIN) || m_endOfFile) return false;
      rc = av().av_read_frame(m_format, m_packet);
      if (rc < 0) {
        // Drains what the decoder still holds.
        m_endOfFile = true;
        av().avcodec_send_packet(m_codec, nullptr);
        continue;
      }
      if (m_packet->stream_index == m_stream) av().avcodec_send_packet(m_codec, m_packet);
      if (m_packet->stream_index == m_soundStream) playSound(m_packet);
      av().av_packet_unref(m_packet);
    }
  }

  // A file of sound alone (music): the frames are steps of the pace the
  // sound is read at, its length the sound's.
  bool openSoundOnly(IDirectSound8* soundOutput, std::string& error) {
    const AVCodec* decoder = nullptr;
    const int index = av().av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) return fail(error, "no video stream");
    m_stream = -1;
    m_width = m_height = 0;
    m_rateNum = c_soundStepsPerSecond, m_rateDen = 1;
    const AVStream* stream = m_format->streams[index];
    int64_t duration = stream->duration != AV_NOPTS_VALUE && stream->duration > 0
                           ? av().av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q)
                           : m_format->duration;
    m_frames = uint32_t(std::clamp<int64_t>(av().av_rescale(duration, c_soundStepsPerSecond, AV_TIME_BASE), 1, INT32_MAX));
    m_soundIndex = index;
    m_packet = av().av_packet_alloc();
    if (!m_packet) return fail(error, "out of memory");
    if (soundOutput) openSound(soundOutput);
    m_pacer.restart();
    return true;
  }

  // Sound alone: the packets up to the end of the current frame's time.
  bool readSoundThroughFrame() {
    const AVStream* stream = m_format->streams[m_soundIndex];
    const int64_t until = av().av_rescale_q(int64_t(m_frameNumber), AVRational{1, int(c_soundStepsPerSecond)},
                                       stream->time_base);
    while (m_soundReadTo < until) {
      if (m_endOfFile || av().av_read_frame(m_format, m_packet) < 0) {
        m_endOfFile = true;
        return false;
      }
      if (m_packet->stream_index == m_soundIndex) {
        const int64_t start = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_soundReadTo;
        m_soundReadTo = start + std::max<int64_t>(m_packet->duration, 1);
        if (m_packet->stream_index == m_soundStream) playSound(m_packet);
      }
      av().av_packet_unref(m_packet);
    }
    m_decodedThrough = m_frameNumber;
    return true;
  }

  // Without pictures the file is still read one frame's packets at a time,
  // so the sound in between is played at the stream's pace.
  bool skipToNextPicture() {
    while (m_decodedThrough < m_frameNumber) {
      for (;;) {
        if (m_endOfFile || av().av_read_frame(m_format, m_packet) < 0) {
          m_endOfFile = true;
          return false;
        }
        bool picture = m_packet->stream_index == m_stream;
        if (m_packet->stream_index == m_soundStream) playSound(m_packet);
        av().av_packet_unref(m_packet);
        if (picture) break;
      }
      ++m_decodedThrough;
    }
    return true;
  }

  void openSound(IDirectSound8* output) {
    const AVCodec* decoder = nullptr;
    int index = av().av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, m_stream, &decoder, 0);
    if (index < 0 || !decoder) return;
    const AVCodecParameters* par = m_format->streams[index]->codecpar;
    int channels = par->ch_layout.nb_channels;
    if (channels <= 0 || par->sample_rate <= 0) return;
    m_audio = av().avcodec_alloc_context3(decoder);
    m_sound = av().av_frame_alloc();
    if (!m_audio || !m_sound || av().avcodec_parameters_to_context(m_audio, par) < 0 ||
        (m_audio->thread_count = 1, av().avcodec_open2(m_audio, decoder, nullptr) < 0) ||
        !m_ring.create(output, uint16_t(std::min(channels, 2)), uint32_t(par->sample_rate))) {
      av().avcodec_free_context(&m_audio);
      return;
    }
    m_ring.setVolume(m_volume);
    m_soundStream = index;
  }

  void playSound(const AVPacket* packet) {
    if (!m_audio || !m_soundOn) return;
    if (av().avcodec_send_packet(m_audio, packet) < 0) return;
    while (av().avcodec_receive_frame(m_audio, m_sound) == 0) {
      convertSound(m_sound);
      m_ring.write(m_pcm.data(), m_pcm.size() / m_outChannels);
      av().av_frame_unref(m_sound);
    }
  }

  // Any sample layout to 16-bit interleaved, the first two channels.
  void convertSound(const AVFrame* frame) {
    int channels = frame->ch_layout.nb_channels;
    auto format = AVSampleFormat(frame->format);
    bool planar = av().av_sample_fmt_is_planar(format);
    m_outChannels = uint32_t(std::clamp(channels, 1, 2));
    m_pcm.clear();
    if (channels <= 0 || frame->nb_samples <= 0) return;
    m_pcm.reserve(size_t(frame->nb_samples) * m_outChannels);
    for (int i = 0; i < frame->nb_samples; ++i) {
      for (uint32_t c = 0; c < m_outChannels; ++c) {
        const uint8_t* base = frame->extended_data[planar ? c : 0];
        size_t at = planar ? size_t(i) : size_t(i) * size_t(channels) + c;
        m_pcm.push_back(toPcm16(base, at, av().av_get_packed_sample_fmt(format)));
      }
    }
  }

  static int16_t toPcm16(const uint8_t* base, size_t at, AVSampleFormat format) {
    double v = 0;
    switch (format) {
      case AV_SAMPLE_FMT_U8: v = (double(base[at]) - 128.0) / 128.0; break;
      case AV_SAMPLE_FMT_S16: {
        int16_t s;
        std::memcpy(&s, base + at * 2, 2);
        return s;
      }
      case AV_SAMPLE_FMT_S32: {
        int32_t s;
        std::memcpy(&s, base + at * 4, 4);
        return int16_t(s >> 16);
      }
      case AV_SAMPLE_FMT_FLT: {
        float s;
        std::memcpy(&s, base + at * 4, 4);
        v = s;
        break;
      }
      case AV_SAMPLE_FMT_DBL: std::memcpy(&v, base + at * 8, 8); break;
      default: return 0;
    }
    if (!(v == v)) return 0;
    return int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  }

  AVFormatContext* m_format = nullptr;
  AVCodecContext* m_codec = nullptr;
  AVPacket* m_packet = nullptr;
  AVFrame* m_picture = nullptr;
  AVFrame* m_scratch = nullptr;
  SwsContext* m_sws = nullptr;
  std::vector<uint8_t> m_converted;
  int m_stream = -1;
  uint32_t m_width = 0, m_height = 0, m_frames = 1, m_rateNum = 25, m_rateDen = 1;
  uint32_t m_frameNumber = 1, m_decodedThrough = 0;
  bool m_havePicture = false, m_endOfFile = false;
  bool m_videoOn = true, m_soundOn = true, m_paused = false;
  int32_t m_volume = VIDEO_VOLUME_MAX;
  AVCodecContext* m_audio = nullptr;
  AVFrame* m_sound = nullptr;
  int m_soundStream = -1;
  // Sound alone: its stream and how far (in its time base) it has been read.
  static constexpr uint32_t c_soundStepsPerSecond = 30;
  int m_soundIndex = -1;
  int64_t m_soundReadTo = 0;
  uint32_t m_outChannels = 2;
  std::vector<int16_t> m_pcm;
  SoundRing m_ring;
  video_detail::FramePacer m_pacer;
};

}  // namespace

bool videoDecoderAvailable() { return video_detail::decoderLibraries(nullptr) != nullptr; }

namespace video_detail {

IVideo* openDecoderVideo(const std::string& path, IDirectSound8* soundOutput, std::string* error) {
  if (!decoderLibraries(error)) return nullptr;
  static std::once_flag quiet;
  // Failures reach the caller as results; the library's own lines would only repeat them.
  std::call_once(quiet, [] { av().av_log_set_level(AV_LOG_FATAL); });
  auto* stream = new DecoderStream();
  std::string reason;
  if (!stream->open(path, soundOutput, reason)) {
    delete stream;
    if (error) *error = reason;
    return nullptr;
  }
  return stream;
}

}  // namespace video_detail

}  // namespace orka::platform
