#include "menus/KsFillNodes.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"
#include "menus/KsColorNodes.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsCrosshairNode, Node)
ORKA_GLYX_DEFINE_CLASS(KsPictureFillNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(KsVariablePictureFillNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(KsVariablePictureFillNode2, EffectNode)
ORKA_GLYX_DEFINE_CLASS(KsScrollPictureNode, EffectNode)

namespace {
const float c_white[4] = {1, 1, 1, 1};

// A missing value reads as 0.
float valueOf(System& system, Data* data) { return data ? data->getFloat(system) : 0; }

bool describeValueAndMaximum(System& system, FieldVisitor& visitor, Data** value, Data** maximum) {
  return visitor.visitData(system, value, "Data") && visitor.visitData(system, maximum, "Maximum value");
}

bool describeAlignment(FieldVisitor& visitor, bool* horizontal, bool* fromBottom) {
  return visitor.visitBool(horizontal, "Horizontal align") && visitor.visitBool(fromBottom, "Fill order");
}

PictureHandle loadNamed(System& system, Data* name) {
  char text[256] = {};
  name->getText(system, text, sizeof text);
  return system.loadPicture(text);
}
}  // namespace

// ---- cross-hair ----

bool KsCrosshairNode::describe(System& system, FieldVisitor& visitor) {
  ClassInfo* colourClass = &KsColorData::staticClassInfo();
  return Node::describe(system, visitor) && visitor.visitData(system, &radius, "Radius") &&
         visitor.visitData(system, &thickness, "Thickness") &&
         visitor.visitData(system, &outlineThickness, "outline thickness") &&
         visitor.visitData(system, &deviation, "Deviation") && visitor.visitData(system, &colour, "color", colourClass) &&
         visitor.visitData(system, &outline, "outline", colourClass);
}

void KsCrosshairNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  float arm[4], edge[4];
  if (!radius || !thickness || !outlineThickness || !deviation || !colourOf(colour, arm) ||
      !colourOf(outline, edge))
    return;
  const float x = area.x, y = area.y, w = area.width, h = area.height;
  const float cx = x + 0.5f * w, cy = y + 0.5f * h;
  const float r = radius->getFloat(system), t = thickness->getFloat(system);
  const float o = outlineThickness->getFloat(system), d = deviation->getFloat(system);
  // Corners as (x0, y0) .. (x1, y1); the outlines lie below the horizontal arms and right of the vertical ones.
  const float quads[8][4] = {
      {x - d, cy, cx - r, cy + t},                  {x + w + d, cy, cx + r, cy + t},
      {cx, cy + r, cx + t, y + h + d},              {cx, cy - r, cx + t, y - d},
      {x - d, cy + t, cx - r, cy + t + o},          {x + w + d, cy + t, cx + r, cy + t + o},
      {cx + t, cy + r, cx + t + o, y + h + d},      {cx + t, cy - r, cx + t + o, y - d},
  };
  for (int i = 0; i < 8; ++i)
    passRectangle(&paint, system, nullptr, clip, quads[i][0], quads[i][1], quads[i][2], quads[i][3], 0,
                  i < 4 ? arm : edge);
}

// ---- fill bars ----

void KsFillBarNode::drawBar(System& system, const Area& area, const Area* clip, PaintState& paint,
                            PictureHandle back, PictureHandle fill, const Area& filled) {
  const float x1 = area.x + area.width, y1 = area.y + area.height;
  passRectangle(&paint, system, back, clip, area.x, area.y, x1, y1, area.z, c_white);
  // Clipped, not stretched: the filled part shows that part of the picture.
  passRectangle(&paint, system, fill, &filled, area.x, area.y, x1, y1, area.z, c_white);
}

bool KsPictureFillNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitPicture(system, &picture, "Picture") &&
         visitor.visitPicture(system, &fillPicture, "Fill picture") &&
         describeValueAndMaximum(system, visitor, &value, &maximum) &&
         describeAlignment(visitor, &horizontal, &fromBottom);
}

void KsPictureFillNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!picture || !fillPicture || !maximum) return;
  const float m = maximum->getFloat(system);
  if (!(m > 0)) return;
  const float v = valueOf(system, value);
  Area filled = area;
  if (horizontal) {
    filled.width = v * (area.width - 4) / m;
  } else {
    filled.height = v * area.height / m;
    if (fromBottom) filled.y = area.y + area.height - filled.height;
  }
  drawBar(system, area, clip, paint, picture, fillPicture, filled);
}

namespace {
// The fill rectangle over a full length of `size` units.
Area sizedFill(const Area& area, float v, float m, float size, bool horizontal, bool fromBottom) {
  const float f = v * size / m;
  Area filled = area;
  if (horizontal) {
    filled.width = f;
    return filled;
  }
  filled.height = f;
  // Upward from the bottom of a bar at the area's top, or downward in a bar at its bottom.
  filled.y = fromBottom ? area.y + size - f : area.y + area.height - size;
  return filled;
}
}  // namespace

bool KsVariablePictureFillNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitPicture(system, &picture, "Picture") &&
         visitor.visitPicture(system, &fillPicture, "Fill picture") &&
         describeValueAndMaximum(system, visitor, &value, &maximum) && visitor.visitInt(&size, "Size") &&
         describeAlignment(visitor, &horizontal, &fromBottom);
}

void KsVariablePictureFillNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!picture || !fillPicture || !maximum || size < 1) return;
  const float m = maximum->getFloat(system);
  if (!(m > 0)) return;
  Area filled = sizedFill(area, valueOf(system, value), m, static_cast<float>(size), horizontal, fromBottom);
  drawBar(system, area, clip, paint, picture, fillPicture, filled);
}

bool KsVariablePictureFillNode2::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &pictureName, "Picture") &&
         visitor.visitData(system, &fillPictureName, "Fill picture") &&
         describeValueAndMaximum(system, visitor, &value, &maximum) && visitor.visitData(system, &size, "Size") &&
         describeAlignment(visitor, &horizontal, &fromBottom);
}

void KsVariablePictureFillNode2::paint(System& system, NodeState&, Area& area, const Area* clip,
                                       PaintState& paint) {
  if (!pictureName || !fillPictureName) return;
  const float m = valueOf(system, maximum), s = valueOf(system, size);
  if (!(m > 0) || !(s > 0)) return;
  m_picture = loadNamed(system, pictureName);
  m_fillPicture = loadNamed(system, fillPictureName);
  Area filled = sizedFill(area, valueOf(system, value), m, s, horizontal, fromBottom);
  drawBar(system, area, clip, paint, m_picture, m_fillPicture, filled);
}

// ---- scrolling picture ----

bool KsScrollPictureNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitPicture(system, &picture, "Scroll picture") &&
         describeValueAndMaximum(system, visitor, &value, &maximum) && visitor.visitInt(&yOffset, "Y offset") &&
         visitor.visitInt(&size, "Size") && visitor.visitData(system, &varSize, "Var size") &&
         visitor.visitData(system, &maintain, "Maintain value") && visitor.visitBool(&fromBottom, "From bottom");
}

void KsScrollPictureNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!picture || !maximum || size == 0 || !varSize || !maintain) return;
  const float m = maximum->getFloat(system);
  if (!(m > 0)) return;
  const float v = valueOf(system, value);
  const float top = area.y - v * area.height / m - 0.2f * v;
  const float k = maintain->getFloat(system);
  float s = static_cast<float>(size);
  if (k > 0) {
    s = (k - v) * 2.8f + 32;
    if (fromBottom && s < 0) s = 0;
    varSize->setFloat(system, s);
  }
  const float offset = static_cast<float>(yOffset);
  Area window{area.x, area.y + offset, area.width, s - offset, area.z};
  if (fromBottom) {
    window.y = area.y + offset + s;
    window.height = static_cast<float>(size) - offset - s;
  }
  passRectangle(&paint, system, picture, &window, area.x, top, area.x + area.width, top + area.height, area.z,
                c_white);
}

}  // namespace orka::glyx
