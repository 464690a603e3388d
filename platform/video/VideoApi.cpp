#include <atomic>
#include <mutex>

#include "platform/sound/SoundApi.h"

#include "platform/video/VideoInternal.h"

namespace orka::platform {

using namespace video_detail;

namespace {

std::atomic<VideoBackend> s_backend{VideoBackend::Auto};
std::mutex s_soundMutex;
IDirectSound8* s_soundOutput = nullptr;  // counted

// The output with a reference for the caller, or null.
IDirectSound8* takeSoundOutput() {
  std::lock_guard<std::mutex> lock(s_soundMutex);
  if (s_soundOutput) s_soundOutput->AddRef();
  return s_soundOutput;
}
std::atomic<bool> s_freeRunning{false};
// Written only while no synthetic stream is being opened.
SyntheticVideo s_synthetic;

}  // namespace

void setVideoBackend(VideoBackend backend, const SyntheticVideo& synthetic) {
  s_synthetic = synthetic;
  s_backend = backend;
}

VideoBackend getVideoBackend() { return s_backend; }

IVideo* openVideo(const std::string& path, std::string* error) {
  VideoBackend backend = s_backend;
  if (backend == VideoBackend::Auto) backend = videoDecoderAvailable() ? VideoBackend::Decoder : VideoBackend::Nothing;
  switch (backend) {
    case VideoBackend::Decoder: {
      IDirectSound8* output = takeSoundOutput();
      IVideo* video = openDecoderVideo(path, output, error);
      if (output) output->Release();
      return video;
    }
    case VideoBackend::Synthetic: return openSyntheticVideo(path, s_synthetic, error);
    default:
      if (error) *error = "no video decoder";
      return nullptr;
  }
}

void closeVideo(IVideo* video) { delete video; }

bool setVideoSoundOutput(IDirectSound8* output) {
  if (output) output->AddRef();
  IDirectSound8* previous;
  {
    std::lock_guard<std::mutex> lock(s_soundMutex);
    previous = s_soundOutput;
    s_soundOutput = output;
  }
  if (previous) previous->Release();
  return output != nullptr;
}

void setVideoFreeRunning(bool on) { s_freeRunning = on; }
bool videoFreeRunning() { return s_freeRunning; }

namespace video_detail {

bool FramePacer::due(uint32_t frameNumber, uint32_t rateNum, uint32_t rateDen) const {
  if (s_freeRunning || rateNum == 0 || frameNumber <= 1) return true;
  Clock::time_point now = m_pausedAt ? *m_pausedAt : Clock::now();
  auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - m_start).count();
  // Compare (n - 1) * den / num seconds with the elapsed time without rounding.
  return int64_t(elapsed) * rateNum >= int64_t(frameNumber - 1) * rateDen * 1000000;
}

void FramePacer::pause(bool paused) {
  if (paused && !m_pausedAt) {
    m_pausedAt = Clock::now();
  } else if (!paused && m_pausedAt) {
    m_start += Clock::now() - *m_pausedAt;
    m_pausedAt.reset();
  }
}

}  // namespace video_detail

}  // namespace orka::platform
