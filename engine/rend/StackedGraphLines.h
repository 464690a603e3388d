#pragma once
// A scrolling graph of several values stacked per column: each column is a
// vertical segment per series, from the running sum before it to the sum after
// it. StackedGraph keeps the samples; StackedGraphLines draws them as a line
// list from a dynamic block of 2 x series x columns vertices. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Graph.h"
#include "engine/rend/VertexWriter.h"

namespace orka::tes2 {

class IVertexBlock;

class StackedGraph {
 public:
  StackedGraph(uint16_t columns, uint16_t series);
  virtual ~StackedGraph() = default;
  StackedGraph(const StackedGraph&) = delete;
  StackedGraph& operator=(const StackedGraph&) = delete;

  // One value per series, stored as the newest column.
  virtual void addSamples(const float* values);
  // false, and nothing changed, unless left < right and top < bottom.
  virtual bool setRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // One colour per series.
  virtual void setColors(const uint32_t* colours);
  // A value the graph only keeps.
  virtual void setTag(int32_t value) { m_tag = value; }
  virtual void setRange(float minimum, float maximum);
  // Every sample becomes 0.
  virtual void clear();
  virtual void idle() {}
  virtual void render() {}

  uint16_t columns() const { return m_columns; }
  uint16_t series() const { return m_series; }
  float sample(uint16_t column, uint16_t series) const { return m_samples[size_t(column) * m_series + series]; }
  // The column the newest sample went to.
  uint16_t newestColumn() const { return lastColumn(); }
  const GraphRect& rect() const { return m_rect; }
  const std::vector<uint32_t>& colors() const { return m_colours; }
  float rangeMinimum() const { return m_rangeMin; }
  float rangeMaximum() const { return m_rangeMax; }

 protected:
  // The column last written.
  uint16_t lastColumn() const;
  float yOf(float value) const { return m_rect.yOf(value, m_rangeMin, m_rangeMax, true); }

  GraphRect m_rect;
  std::vector<uint32_t> m_colours;
  int32_t m_tag = 0;
  std::vector<float> m_samples;
  uint16_t m_columns;
  uint16_t m_series;
  float m_rangeMin = 0.0f, m_rangeMax = 0.0f;
  uint16_t m_write = 0;
};

class StackedGraphLines final : public StackedGraph {
 public:
  // Without a renderer the graph keeps its samples and draws nothing.
  StackedGraphLines(uint16_t columns, uint16_t series);
  ~StackedGraphLines() override;

  void addSamples(const float* values) override;
  bool setRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void setColors(const uint32_t* colours) override;
  void setRange(float minimum, float maximum) override;
  void clear() override;
  void render() override;

  IVertexBlock* vertexBlock() { return m_block; }

 private:
  void buildColumn(uint16_t column);
  void buildAll();

  std::vector<ScreenVertex> m_vertices;
  IVertexBlock* m_block = nullptr;
};

}  // namespace orka::tes2
