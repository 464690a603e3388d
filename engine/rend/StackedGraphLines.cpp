#include "engine/rend/StackedGraphLines.h"

#include <algorithm>

#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/SimpleGraphLines.h"

namespace orka::tes2 {

StackedGraph::StackedGraph(uint16_t columns, uint16_t series)
    : m_colours(series, 0xffffffffu), m_samples(size_t(columns) * series, 0.0f), m_columns(columns),
      m_series(series) {}

void StackedGraph::addSamples(const float* values) {
  if (m_samples.empty() || !values) return;
  std::copy(values, values + m_series, m_samples.begin() + m_write);
  m_write = static_cast<uint16_t>((m_write + m_series) % m_samples.size());
}

bool StackedGraph::setRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return m_rect.set(left, top, right, bottom);
}

void StackedGraph::setColors(const uint32_t* colours) {
  if (colours) std::copy(colours, colours + m_series, m_colours.begin());
}

void StackedGraph::setRange(float minimum, float maximum) {
  m_rangeMin = minimum;
  m_rangeMax = maximum;
}

void StackedGraph::clear() { std::fill(m_samples.begin(), m_samples.end(), 0.0f); }

uint16_t StackedGraph::lastColumn() const {
  const uint16_t column = static_cast<uint16_t>(m_write / m_series);
  return column == 0 ? static_cast<uint16_t>(m_columns - 1) : static_cast<uint16_t>(column - 1);
}

StackedGraphLines::StackedGraphLines(uint16_t columns, uint16_t series)
    : StackedGraph(columns, series), m_vertices(2 * size_t(columns) * series) {
  buildAll();
  if (!gRenderer || m_vertices.empty()) return;
  gRenderer->beginBlockCluster("SimpleGraphLines", 0, 0, "");
  m_block = gRenderer->createVertexBlock(BUDynamic, VFTransformed | VFDiffuse,
                                         static_cast<uint32_t>(m_vertices.size()));
  gRenderer->endBlockCluster();
}

StackedGraphLines::~StackedGraphLines() {
  if (m_block) m_block->release();
}

void StackedGraphLines::buildColumn(uint16_t column) {
  float sum = 0.0f;
  for (uint16_t j = 0; j < m_series; ++j) {
    const float before = sum;
    sum += sample(column, j);
    ScreenVertex* segment = &m_vertices[(size_t(column) * m_series + j) * 2];
    for (int end = 0; end < 2; ++end) {
      segment[end] = ScreenVertex{static_cast<float>(m_rect.left), yOf(end == 0 ? before : sum), 0.1f, 1.0f, m_colours[j]};
    }
  }
}

// Settings change where every column lies, so all are placed again.
void StackedGraphLines::buildAll() {
  for (uint16_t column = 0; column < m_columns && m_series > 0; ++column) buildColumn(column);
}

void StackedGraphLines::addSamples(const float* values) {
  if (m_samples.empty() || !values) return;
  StackedGraph::addSamples(values);
  buildColumn(lastColumn());
}

bool StackedGraphLines::setRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!StackedGraph::setRect(left, top, right, bottom)) return false;
  buildAll();
  return true;
}

void StackedGraphLines::setColors(const uint32_t* colours) {
  StackedGraph::setColors(colours);
  buildAll();
}

void StackedGraphLines::setRange(float minimum, float maximum) {
  StackedGraph::setRange(minimum, maximum);
  buildAll();
}

void StackedGraphLines::clear() {
  StackedGraph::clear();
  buildAll();
}

void StackedGraphLines::render() {
  if (!m_block || !gRenderer) return;
  const size_t perColumn = 2 * size_t(m_series);
  void* data = nullptr;
  if (!m_block->lock(&data, 0, static_cast<uint32_t>(m_vertices.size() * c_screenVertexBytes)) || !data) return;
  auto* out = static_cast<uint8_t*>(data);
  const float step = static_cast<float>(m_rect.right - m_rect.left) / m_columns;
  const uint16_t oldest = static_cast<uint16_t>(m_write / m_series);
  for (uint16_t k = 0; k < m_columns; ++k) {
    const size_t column = (oldest + k) % m_columns;
    for (size_t i = 0; i < perColumn; ++i) {
      ScreenVertex v = m_vertices[column * perColumn + i];
      v.x += static_cast<float>(k) * step;
      putScreenVertex(out, v);
    }
  }
  m_block->unlock(true);

  pushGraphLineStates();
  RenderStateCache::setShadeMode(false);
  gRenderer->setVertexBlock(m_block, 0);
  // One line per series and column: what the block holds.
  gRenderer->drawPrimitive(2, 0, static_cast<uint32_t>(m_series) * m_columns);
  RenderStateCache::popStates();
}

}  // namespace orka::tes2
