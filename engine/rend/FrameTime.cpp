#include "engine/rend/FrameTime.h"

namespace orka::tes2 {

namespace {
float s_frameTime = 0.0f;
long long s_frames = 0;
}  // namespace

float frameTime() { return s_frameTime; }
void setFrameTime(float seconds) {
  s_frameTime = seconds;
  ++s_frames;
}
long long frameCount() { return s_frames; }

}  // namespace orka::tes2
