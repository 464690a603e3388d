#pragma once
// A scrolling line graph of one value: a ring of the last n samples placed in
// a screen rectangle by a fixed range or by the range seen so far. This class
// keeps the samples and settings; a derived class draws (the renderer's
// SimpleGraphLines). The profiler makes its graphs through the graph factory,
// which the renderer installs; without it graphs keep samples and draw nothing.
// Main thread only.
#include <cstdint>
#include <vector>

namespace orka::tes2 {

// A graph's screen rectangle in pixels.
struct GraphRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // false, and nothing changed, unless left < right and top < bottom.
  bool set(int32_t newLeft, int32_t newTop, int32_t newRight, int32_t newBottom);
  // The y of a value on the range's scale; with clamping, values outside the
  // range lie on the top or bottom edge. An empty range puts everything at the bottom.
  float yOf(float value, float minimum, float maximum, bool clamp) const;
};

class Graph {
 public:
  explicit Graph(uint16_t sampleCount);
  virtual ~Graph() = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  // Stores the sample as the newest of the ring; the first sample that moves
  // the seen range fills the whole ring.
  virtual void addSample(float value);
  // false, and nothing changed, unless left < right and top < bottom.
  virtual bool setRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual void setColor(uint32_t normal);
  // Packed ARGB colours of samples inside, below the low and above the high threshold.
  virtual void setColors(uint32_t normal, uint32_t low, uint32_t high);
  // 0: the fixed range of setRange; anything else: the range seen so far.
  virtual void setScaleMode(int32_t mode);
  virtual void setRange(float minimum, float maximum);
  // false unless low < high.
  virtual bool setThresholds(float low, float high);
  virtual void setUseThresholdColors(bool on);
  // A setting of at most 10 that the graph only keeps; false for larger values.
  virtual bool setDetail(uint8_t value);
  virtual void resetRange();
  virtual void render() {}
  // On: the drawing brackets the seen range.
  virtual void setShowRange(bool on);

  uint16_t sampleCount() const { return static_cast<uint16_t>(m_ring.size()); }
  // The whole ring, oldest first.
  std::vector<float> samples() const;
  int32_t left() const { return m_rect.left; }
  int32_t top() const { return m_rect.top; }
  int32_t right() const { return m_rect.right; }
  int32_t bottom() const { return m_rect.bottom; }
  uint32_t normalColor() const { return m_normal; }
  uint32_t lowColor() const { return m_low; }
  uint32_t highColor() const { return m_high; }
  float rangeMinimum() const { return m_rangeMin; }
  float rangeMaximum() const { return m_rangeMax; }
  float lowThreshold() const { return m_lowThreshold; }
  float highThreshold() const { return m_highThreshold; }
  bool usesThresholdColors() const { return m_useThresholdColors; }
  bool showsRange() const { return m_showRange; }
  int32_t scaleMode() const { return m_scaleMode; }
  bool isSeeded() const { return m_seeded; }
  float smallestSeen() const { return m_smallest; }
  float largestSeen() const { return m_largest; }

 protected:
  // The screen y of a value: the fixed range clamps to the rectangle, the seen range does not.
  float yOf(float value, bool fixedScale) const;
  uint32_t colorOf(float value) const;
  float sampleAt(uint16_t slot) const { return m_ring[slot]; }
  uint16_t writeIndex() const { return m_write; }

 private:
  bool m_showRange = false;
  GraphRect m_rect;
  uint32_t m_normal = 0xffffffffu, m_low = 0, m_high = 0;
  int32_t m_scaleMode = 0;
  std::vector<float> m_ring;
  float m_lowThreshold = 0.0f, m_highThreshold = 0.0f;
  float m_rangeMin = 0.0f, m_rangeMax = 0.0f;
  bool m_useThresholdColors = false;
  uint8_t m_detail = 1;
  uint16_t m_write = 0;
  float m_smallest, m_largest;
  bool m_seeded = false;
};

using GraphFactory = Graph* (*)(uint16_t sampleCount);
// Null restores the plain graph.
void setGraphFactory(GraphFactory factory);
// A new graph from the installed factory; the caller deletes it.
Graph* createGraph(uint16_t sampleCount);

}  // namespace orka::tes2
