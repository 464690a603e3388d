#include "engine/rend/FrameTime.h"

namespace orka::tes2 {

namespace {
float s_frameTime = 0.0f;
}

float frameTime() { return s_frameTime; }
void setFrameTime(float seconds) { s_frameTime = seconds; }

}  // namespace orka::tes2
