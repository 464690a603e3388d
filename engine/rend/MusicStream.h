#pragma once
// The one music stream of the process: a time-critical thread that wakes
// every 33 ms and lets its owning video texture decode what is due, so music
// keeps playing while the main thread loads or stalls. Started and stopped by
// the main thread only.
namespace orka::tes2 {

class VideoTexture;

namespace music_stream {

constexpr unsigned c_periodMs = 33;

// Stops any running stream and starts one for the texture; false when no
// thread could be made.
bool start(VideoTexture* owner);
// Stops the stream and waits for its thread; the owner's file stays open.
void stop();
VideoTexture* owner();

}  // namespace music_stream

}  // namespace orka::tes2
