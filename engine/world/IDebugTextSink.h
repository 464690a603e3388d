#pragma once
// The display's 2-D text output as debug overlays write to it: a colour, then
// strings at screen positions in pixels (top left is 0, 0).
#include <cstdint>
#include <string>

namespace orka::tes2::world {

class IDebugTextSink {
 public:
  // 0xAARRGGBB; holds for the strings printed after it.
  virtual void setColour(uint32_t argb) = 0;
  virtual void print(float x, float y, const std::string& text) = 0;

 protected:
  ~IDebugTextSink() = default;
};

}  // namespace orka::tes2::world
