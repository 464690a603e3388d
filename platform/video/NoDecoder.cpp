// Built when FFmpeg's libraries were not found: the decoder backend opens nothing.
#include "platform/video/VideoInternal.h"

namespace orka::platform {

bool videoDecoderAvailable() { return false; }

namespace video_detail {

IVideo* openDecoderVideo(const std::string&, IDirectSound8*, std::string* error) {
  if (error) *error = "built without a video decoder";
  return nullptr;
}

}  // namespace video_detail

}  // namespace orka::platform
