#pragma once
// Where a text node keeps the glyph quads it drew, so that an unchanged text
// is replayed instead of laid out again. The engine's quad output cache backs
// it in the game; tests put their own behind it.
#include <cstdint>
#include <memory>

namespace orka::glyx {

class System;

class GlyphCapture {
 public:
  virtual ~GlyphCapture() = default;
  virtual void begin(System& system) = 0;
  // -1 when nothing could be kept; what was drawn then still reaches the screen.
  virtual int32_t end(System& system) = 0;
  virtual void clear() = 0;
  virtual void draw(System& system) = 0;
};

// The quad output cache with the given buffer size and count.
std::unique_ptr<GlyphCapture> makeQuadOutputCapture(int32_t bufferSize, int32_t bufferCount);

}  // namespace orka::glyx
