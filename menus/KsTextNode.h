#pragma once
// A text drawn through a style, optionally with a black one-pixel outline,
// kept in a glyph capture until its length changes, the fonts change or the
// node is stopped.
#include <memory>
#include <vector>

#include "glyx/Node.h"
#include "glyx/StandardEffects.h"
#include "menus/GlyphCapture.h"

namespace orka::glyx {

class Style;

class KsTextNode : public Node {
  ORKA_GLYX_CLASS(KsTextNode)
 public:
  KsTextNode();
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  void stop() override;
  void onFontsChanged(System& system) override;

  Data* text = nullptr;
  Style* style = nullptr;
  Data* type = nullptr;
  std::unique_ptr<GlyphCapture> capture;

  bool isDirty() const { return m_dirty; }

 private:
  void invalidate();
  void drawOutlined(System& system, Style* shown, Area& area, const Area* clip, PaintState& paint);

  ColorEffect m_black{0, 0, 0, 1};
  bool m_dirty = true;
  // The characters last drawn: a HUD count going from 5 to 3 keeps its
  // length, and the cache went on showing 5.
  std::vector<int> m_lastText;
  std::vector<int> m_shown;  // read each paint; kept to spare the allocation
};

}  // namespace orka::glyx
