#include "engine/core/SimpleGraphLines.h"

namespace orka::tes2 {

namespace {
SimpleGraphLines::DrawFunction s_draw = nullptr;
}

SimpleGraphLines::SimpleGraphLines(uint16_t sampleCount)
    : m_sampleCount(sampleCount), m_ring(sampleCount, 0.0f) {}

void SimpleGraphLines::addValue(float value) {
  if (m_sampleCount == 0) return;
  m_ring[m_next] = value;
  m_next = (m_next + 1) % m_sampleCount;
  if (m_used < m_sampleCount) ++m_used;
}

bool SimpleGraphLines::setRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!(left < right && top < bottom)) return false;
  m_left = left;
  m_top = top;
  m_right = right;
  m_bottom = bottom;
  return true;
}

void SimpleGraphLines::setColors(uint32_t normal, uint32_t below, uint32_t above) {
  m_colors[0] = normal;
  m_colors[1] = below;
  m_colors[2] = above;
}

void SimpleGraphLines::setRange(float bottom, float top) {
  m_rangeBottom = bottom;
  m_rangeTop = top;
  m_next = 0;
  m_used = 0;
}

void SimpleGraphLines::setMarkerLines(bool on) { m_markerLines = on; }

void SimpleGraphLines::draw() {
  ++m_drawCount;
  if (s_draw) s_draw(*this);
}

void SimpleGraphLines::setDrawFunction(DrawFunction function) { s_draw = function; }

std::vector<float> SimpleGraphLines::samples() const {
  std::vector<float> out;
  out.reserve(m_used);
  size_t first = (m_next + m_sampleCount - m_used) % (m_sampleCount ? m_sampleCount : 1);
  for (size_t i = 0; i < m_used; ++i) out.push_back(m_ring[(first + i) % m_sampleCount]);
  return out;
}

}  // namespace orka::tes2
