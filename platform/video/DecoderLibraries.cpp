#include "platform/video/DecoderLibraries.h"

#include <mutex>

#include "platform/sys/DynamicLibrary.h"

namespace orka::platform::video_detail {

namespace {

struct Opened {
  DecoderLibraries calls;
  bool ok = false;
  std::string error;
};

std::once_flag s_once;
Opened s_opened;

// The library of the major version the decoder was compiled against.
LibraryHandle openMajor(const char* name, int major, std::string& error) {
  const std::string file = std::string(name) + ".so." + std::to_string(major);
  LibraryHandle library = openLibrary(file);
  if (!library) error = lastLibraryError();
  return library;
}

template <typename Call>
bool bind(LibraryHandle library, const char* name, Call& call, std::string& error) {
  call = reinterpret_cast<Call>(findLibrarySymbol(library, name));
  if (!call) error = std::string(name) + ": " + lastLibraryError();
  return call != nullptr;
}

// Each library stays open for the rest of the process: a stream's frees are
// its calls.
void open(Opened& opened) {
  std::string& error = opened.error;
  DecoderLibraries& c = opened.calls;
  LibraryHandle util = openMajor("libavutil", LIBAVUTIL_VERSION_MAJOR, error);
  LibraryHandle scale = util ? openMajor("libswscale", LIBSWSCALE_VERSION_MAJOR, error) : nullptr;
  LibraryHandle codec = scale ? openMajor("libavcodec", LIBAVCODEC_VERSION_MAJOR, error) : nullptr;
  LibraryHandle format = codec ? openMajor("libavformat", LIBAVFORMAT_VERSION_MAJOR, error) : nullptr;
  if (!format) {
    error = "the video libraries could not be loaded: " + error;
    return;
  }
  opened.ok = bind(util, "av_frame_alloc", c.av_frame_alloc, error) &&
              bind(util, "av_frame_free", c.av_frame_free, error) &&
              bind(util, "av_frame_move_ref", c.av_frame_move_ref, error) &&
              bind(util, "av_frame_unref", c.av_frame_unref, error) &&
              bind(util, "av_get_packed_sample_fmt", c.av_get_packed_sample_fmt, error) &&
              bind(util, "av_log_set_level", c.av_log_set_level, error) &&
              bind(util, "av_rescale", c.av_rescale, error) && bind(util, "av_rescale_q", c.av_rescale_q, error) &&
              bind(util, "av_sample_fmt_is_planar", c.av_sample_fmt_is_planar, error) &&
              bind(util, "av_strerror", c.av_strerror, error) &&
              bind(codec, "av_packet_alloc", c.av_packet_alloc, error) &&
              bind(codec, "av_packet_free", c.av_packet_free, error) &&
              bind(codec, "av_packet_unref", c.av_packet_unref, error) &&
              bind(codec, "avcodec_alloc_context3", c.avcodec_alloc_context3, error) &&
              bind(codec, "avcodec_flush_buffers", c.avcodec_flush_buffers, error) &&
              bind(codec, "avcodec_free_context", c.avcodec_free_context, error) &&
              bind(codec, "avcodec_open2", c.avcodec_open2, error) &&
              bind(codec, "avcodec_parameters_to_context", c.avcodec_parameters_to_context, error) &&
              bind(codec, "avcodec_receive_frame", c.avcodec_receive_frame, error) &&
              bind(codec, "avcodec_send_packet", c.avcodec_send_packet, error) &&
              bind(format, "av_find_best_stream", c.av_find_best_stream, error) &&
              bind(format, "av_read_frame", c.av_read_frame, error) &&
              bind(format, "av_seek_frame", c.av_seek_frame, error) &&
              bind(format, "avformat_close_input", c.avformat_close_input, error) &&
              bind(format, "avformat_find_stream_info", c.avformat_find_stream_info, error) &&
              bind(format, "avformat_open_input", c.avformat_open_input, error) &&
              bind(scale, "sws_freeContext", c.sws_freeContext, error) &&
              bind(scale, "sws_getCachedContext", c.sws_getCachedContext, error) &&
              bind(scale, "sws_scale", c.sws_scale, error);
  if (!opened.ok) error = "the video libraries lack a call: " + error;
}

}  // namespace

const DecoderLibraries* decoderLibraries(std::string* error) {
  std::call_once(s_once, [] { open(s_opened); });
  if (!s_opened.ok && error) *error = s_opened.error;
  return s_opened.ok ? &s_opened.calls : nullptr;
}

}  // namespace orka::platform::video_detail
