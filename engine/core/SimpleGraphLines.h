#pragma once
// An on-screen debug graph of the last n values, drawn as a line strip in a
// screen rectangle. This object keeps the graph's state (samples, rectangle,
// colours, range, marker lines); drawing is done by whatever the renderer
// installs with setDrawFunction, and without one `draw` only counts the calls.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orka::tes2 {

class SimpleGraphLines {
 public:
  using DrawFunction = void (*)(const SimpleGraphLines& graph);

  explicit SimpleGraphLines(uint16_t sampleCount);

  // Appends the newest sample; the oldest is dropped once the ring is full.
  void addValue(float value);
  // false, and nothing changed, unless left < right and top < bottom.
  bool setRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Packed 0xAARRGGBB colours of values inside, below and above the range.
  void setColors(uint32_t normal, uint32_t below, uint32_t above);
  // Values shown at the bottom and the top; clears the samples.
  void setRange(float bottom, float top);
  void setMarkerLines(bool on);
  void draw();

  static void setDrawFunction(DrawFunction function);

  uint16_t sampleCount() const { return m_sampleCount; }
  // The stored samples, oldest first.
  std::vector<float> samples() const;
  int32_t left() const { return m_left; }
  int32_t top() const { return m_top; }
  int32_t right() const { return m_right; }
  int32_t bottom() const { return m_bottom; }
  uint32_t normalColor() const { return m_colors[0]; }
  uint32_t belowColor() const { return m_colors[1]; }
  uint32_t aboveColor() const { return m_colors[2]; }
  float rangeBottom() const { return m_rangeBottom; }
  float rangeTop() const { return m_rangeTop; }
  bool markerLines() const { return m_markerLines; }
  uint32_t drawCount() const { return m_drawCount; }

 private:
  uint16_t m_sampleCount;
  std::vector<float> m_ring;
  size_t m_next = 0;
  size_t m_used = 0;
  int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  uint32_t m_colors[3] = {0xffffffffu, 0xffffffffu, 0xffffffffu};
  float m_rangeBottom = 0.0f, m_rangeTop = 1.0f;
  bool m_markerLines = false;
  uint32_t m_drawCount = 0;
};

}  // namespace orka::tes2
