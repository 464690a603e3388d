#pragma once
// The graph drawn by the renderer: one screen vertex per sample slot in a
// dynamic block of n + 4 vertices (four bracket the seen range), drawn as a
// line strip from the oldest sample to the newest. Main thread only.
#include <vector>

#include "engine/core/Graph.h"
#include "engine/rend/VertexWriter.h"

namespace orka::tes2 {

class IVertexBlock;

class SimpleGraphLines final : public Graph {
 public:
  // Without a renderer the graph keeps its samples and draws nothing.
  explicit SimpleGraphLines(uint16_t sampleCount);
  ~SimpleGraphLines() override;

  void addSample(float value) override;
  // Stores the range and places every slot's vertex on the new scale.
  void setRange(float minimum, float maximum) override;
  void render() override;

  IVertexBlock* vertexBlock() { return m_block; }
  const ScreenVertex& slotVertex(uint16_t slot) const { return m_vertices[slot]; }

 private:
  void buildVertex(uint16_t slot);

  std::vector<ScreenVertex> m_vertices;
  IVertexBlock* m_block = nullptr;
};

// Pushes a state block and sets what the screen graphs share: opaque diffuse
// lines over everything, no depth writes, no fog. The caller pops it.
void pushGraphLineStates();

// The graph factory the renderer installs for the profiler.
Graph* makeSimpleGraphLines(uint16_t sampleCount);

}  // namespace orka::tes2
