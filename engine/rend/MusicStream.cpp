#include "engine/rend/MusicStream.h"

#include <atomic>
#include <chrono>

#include "engine/rend/VideoTexture.h"
#include "platform/sys/Event.h"
#include "platform/sys/PriorityThread.h"

namespace orka::tes2::music_stream {

namespace {

struct MusicState {
  platform::PriorityThread thread;
  // Set by stop, so the thread need not sleep out its period.
  platform::Event wake{true, false};
  std::atomic<bool> stopRequested{false};
  VideoTexture* owner = nullptr;
};

// Never destroyed: a stream still running at exit must not be joined from a
// static destructor.
MusicState& state() {
  static auto* s = new MusicState();
  return *s;
}

// Wakes on a fixed 33 ms grid (not 33 ms after each pass), so decoding keeps
// pace with the stream's frames.
void run(VideoTexture* owner) {
  using Clock = std::chrono::steady_clock;
  MusicState& s = state();
  const auto period = std::chrono::milliseconds(c_periodMs);
  Clock::time_point next = Clock::now();
  while (!s.stopRequested.load()) {
    next += period;
    Clock::time_point now = Clock::now();
    if (next > now) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
      s.wake.wait(uint32_t(left));
    } else if (now - next > 4 * period) {
      next = now;  // after a long stall, no burst of catch-up passes
    }
    if (s.stopRequested.load()) break;
    owner->pumpMusic();
  }
}

}  // namespace

bool start(VideoTexture* owner) {
  stop();
  MusicState& s = state();
  s.owner = owner;
  if (!s.thread.start("music stream", [owner] { run(owner); })) {
    s.owner = nullptr;
    return false;
  }
  return true;
}

void stop() {
  MusicState& s = state();
  if (s.thread.running()) {
    s.stopRequested = true;
    s.wake.set();
    s.thread.join();
    s.stopRequested = false;
    s.wake.reset();
  }
  s.owner = nullptr;
}

VideoTexture* owner() { return state().owner; }

}  // namespace orka::tes2::music_stream
