#pragma once
// The AI's debug-shape recorder. The AI main object makes it, switches it on
// and off each frame with its debug-text setting (switching off forgets
// everything), expires it after each update and clears it on a level restart.
// Lines go through a line drawer, points through a batch of 16, polylines as
// ribbons of their width and texts to the display's text output at their
// projected positions. Creation times and lifetimes are AI time, so shapes
// stay while the AI is not updated. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/IAIDebugShapes.h"

namespace orka::tes2 {
class DebugLineDrawer;
class IRenderView;
class IVertexBlock;
}  // namespace orka::tes2
namespace orka::tes2::world {
class IDebugTextSink;
}

namespace orka::ks::ai {

class AIDebugPointBatch;

class AIDebugShapes : public IAIDebugShapes {
 public:
  AIDebugShapes();
  ~AIDebugShapes() override;

  // Nothing is kept while the recorder is disabled.
  void addLine(const tes2::Vec3& from, const tes2::Vec3& to, uint32_t colour, float lifetime) override;
  void addPoint(const tes2::Vec3& position, uint32_t colour, float size, float lifetime) override;
  void addPolyline(const std::vector<tes2::Vec3>& points, uint32_t colour, float width, float lifetime) override;
  void addText(const tes2::Vec3& position, const std::string& text, uint32_t colour, float lifetime) override;
  // Forgets every shape and drops the drawers (made again when next drawn).
  void clear() override;

  // Each of these does nothing while disabled.
  // Writes every text whose position lies inside the view.
  virtual void drawTexts(tes2::world::IDebugTextSink* sink, tes2::IRenderView* view);
  virtual void drawShapes();
  // Forgets every shape older than its lifetime.
  virtual void expire();
  // Switching off clears.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }

  size_t lineCount() const { return m_lines.size(); }
  size_t pointCount() const { return m_points.size(); }
  size_t polylineCount() const { return m_polylines.size(); }
  size_t textCount() const { return m_texts.size(); }
  // Null until the first drawShapes with a renderer.
  tes2::DebugLineDrawer* getLineDrawer() const { return m_lineDrawer.get(); }
  AIDebugPointBatch* getPointBatch() const { return m_pointBatch.get(); }

 private:
  // What clear does; switching off does the same without going through the override.
  void forget();

  struct Line {
    tes2::Vec3 from, to;
    uint32_t colour;
    float lifetime, created;
  };
  struct Polyline {
    std::vector<tes2::Vec3> points;
    uint32_t colour;
    float width, lifetime, created;
  };
  struct Point {
    tes2::Vec3 position;
    uint32_t colour;
    float size, lifetime, created;
  };
  struct Text {
    tes2::Vec3 position;
    std::string text;
    uint32_t colour;
    float lifetime, created;
  };

  bool m_enabled = true;
  std::vector<Line> m_lines;
  std::vector<Polyline> m_polylines;
  std::vector<Point> m_points;
  std::vector<Text> m_texts;
  std::unique_ptr<tes2::DebugLineDrawer> m_lineDrawer;
  std::unique_ptr<AIDebugPointBatch> m_pointBatch;
};

// Points as small crosses facing the viewer, collected 16 at a time and
// drawn as one list of lines.
class AIDebugPointBatch {
 public:
  static constexpr uint32_t c_capacity = 16;
  static constexpr uint32_t c_verticesPerPoint = 4;

  // Needs the renderer; without it nothing is drawn.
  AIDebugPointBatch();
  ~AIDebugPointBatch();
  AIDebugPointBatch(const AIDebugPointBatch&) = delete;
  AIDebugPointBatch& operator=(const AIDebugPointBatch&) = delete;

  // The cross's arms reach size from the point; without a viewer (null) it
  // lies flat.
  void add(const tes2::Vec3& position, uint32_t colour, float size, const tes2::Vec3* viewer);
  // Draws what was added since the last flush.
  void flush();
  tes2::IVertexBlock* vertexBlock() const { return m_block; }

 private:
  tes2::IVertexBlock* m_block = nullptr;
  struct Entry {
    tes2::Vec3 vertices[c_verticesPerPoint];
    uint32_t colour;
  };
  Entry m_entries[c_capacity];
  uint32_t m_count = 0;
};

}  // namespace orka::ks::ai
