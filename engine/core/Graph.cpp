#include "engine/core/Hook.h"
#include "engine/core/Graph.h"

#include <algorithm>
#include <limits>

namespace orka::tes2 {

namespace {

constexpr float c_smallestStart = std::numeric_limits<float>::max();
constexpr float c_largestStart = std::numeric_limits<float>::min();

Graph* makePlainGraph(uint16_t sampleCount) { return new Graph(sampleCount); }
Hook<GraphFactory> g_factory{"setGraphFactory"};

}  // namespace

bool GraphRect::set(int32_t newLeft, int32_t newTop, int32_t newRight, int32_t newBottom) {
  if (!(newTop < newBottom && newLeft < newRight)) return false;
  left = newLeft;
  top = newTop;
  right = newRight;
  bottom = newBottom;
  return true;
}

float GraphRect::yOf(float value, float minimum, float maximum, bool clamp) const {
  const auto y0 = static_cast<float>(top), y1 = static_cast<float>(bottom);
  if (clamp) {
    if (value < minimum) return y1;
    if (value > maximum) return y0;
  }
  if (!(maximum != minimum)) return y1;
  return y1 - (value - minimum) * (y1 - y0) / (maximum - minimum);
}

Graph::Graph(uint16_t sampleCount)
    : m_ring(sampleCount, 0.0f), m_smallest(c_smallestStart), m_largest(c_largestStart) {}

void Graph::addSample(float value) {
  if (m_ring.empty()) return;
  bool moved = false;
  if (value < m_smallest) {
    m_smallest = value;
    moved = true;
  } else if (value > m_largest) {
    m_largest = value;
    moved = true;
  }
  if (moved && !m_seeded) {
    std::fill(m_ring.begin(), m_ring.end(), value);
    m_seeded = true;
  }
  m_ring[m_write] = value;
  m_write = static_cast<uint16_t>((m_write + 1u) % m_ring.size());
}

bool Graph::setRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return m_rect.set(left, top, right, bottom);
}

void Graph::setColor(uint32_t normal) { m_normal = normal; }

void Graph::setColors(uint32_t normal, uint32_t low, uint32_t high) {
  m_normal = normal;
  m_low = low;
  m_high = high;
}

void Graph::setScaleMode(int32_t mode) { m_scaleMode = mode; }

void Graph::setRange(float minimum, float maximum) {
  m_rangeMin = minimum;
  m_rangeMax = maximum;
}

bool Graph::setThresholds(float low, float high) {
  if (!(low < high)) return false;
  m_lowThreshold = low;
  m_highThreshold = high;
  return true;
}

void Graph::setUseThresholdColors(bool on) { m_useThresholdColors = on; }

bool Graph::setDetail(uint8_t value) {
  if (value > 10) return false;
  m_detail = value;
  return true;
}

void Graph::resetRange() {
  m_seeded = false;
  m_smallest = c_smallestStart;
  m_largest = c_largestStart;
}

void Graph::setShowRange(bool on) { m_showRange = on; }

std::vector<float> Graph::samples() const {
  std::vector<float> out;
  out.reserve(m_ring.size());
  for (size_t i = 0; i < m_ring.size(); ++i) out.push_back(m_ring[(m_write + i) % m_ring.size()]);
  return out;
}

float Graph::yOf(float value, bool fixedScale) const {
  return fixedScale ? m_rect.yOf(value, m_rangeMin, m_rangeMax, true) : m_rect.yOf(value, m_smallest, m_largest, false);
}

uint32_t Graph::colorOf(float value) const {
  if (m_useThresholdColors) {
    if (value < m_lowThreshold) return m_low;
    if (value > m_highThreshold) return m_high;
  }
  return m_normal;
}

void setGraphFactory(GraphFactory factory) { g_factory = factory; }

Graph* createGraph(uint16_t sampleCount) { return (g_factory ? g_factory.get() : makePlainGraph)(sampleCount); }

}  // namespace orka::tes2
