#pragma once
// The duration of the last frame in seconds, set by the main loop once a
// frame and read by what moves with time while drawing (0 until set).
namespace orka::tes2 {

float frameTime();
void setFrameTime(float seconds);
// The frames the main loop has run: each setFrameTime counts one.
long long frameCount();

}  // namespace orka::tes2
