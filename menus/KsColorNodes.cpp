#include "menus/KsColorNodes.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsColorData, Data)
ORKA_GLYX_DEFINE_CLASS(KsColorFillNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(KsGaugeNode, Node)
ORKA_GLYX_DEFINE_CLASS(KsRectangle, Node)

bool KsColorData::describe(System& system, FieldVisitor& visitor) {
  bool ok = Data::describe(system, visitor) && visitor.visitFloat(&red, "Red") &&
            visitor.visitFloat(&green, "Green") && visitor.visitFloat(&blue, "Blue") &&
            visitor.visitFloat(&alpha, "Alpha");
  drawColour[0] = red, drawColour[1] = green, drawColour[2] = blue, drawColour[3] = alpha;
  return ok;
}

bool colourOf(Data* data, float rgba[4]) {
  if (!data || !isDerivedFrom(data->getClassInfo(), &KsColorData::staticClassInfo())) return false;
  const float* from = static_cast<KsColorData*>(data)->drawColour;
  for (int i = 0; i < 4; ++i) rgba[i] = from[i];
  return true;
}

// ---- colour fill ----

bool KsColorFillNode::describe(System& system, FieldVisitor& visitor) {
  ClassInfo* colourClass = &KsColorData::staticClassInfo();
  return Node::describe(system, visitor) && visitor.visitPicture(system, &picture, "Picture") &&
         visitor.visitData(system, &value, "Data") && visitor.visitData(system, &maximum, "Maximum value") &&
         visitor.visitBool(&horizontal, "Horizontal align") && visitor.visitBool(&fromBottom, "Fill order") &&
         visitor.visitData(system, &colour, "Color", colourClass) &&
         visitor.visitData(system, &fillColour, "Fill color", colourClass);
}

void KsColorFillNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  float base[4], fill[4];
  if (!picture || !value || !maximum || !colourOf(colour, base) || !colourOf(fillColour, fill)) return;
  const float m = maximum->getFloat(system);
  if (!(m > 0)) return;
  const float v = value->getFloat(system);
  const float x1 = area.x + area.width, y1 = area.y + area.height;
  passRectangle(&paint, system, picture, clip, area.x, area.y, x1, y1, area.z, base);
  Area filled{area.x, area.y, area.width, area.height, area.z};
  if (horizontal) {
    filled.width = v * (area.width - 4) / m;
  } else {
    filled.height = v * area.height / m;
    if (fromBottom) filled.y = y1 - filled.height;
  }
  passRectangle(&paint, system, picture, &filled, area.x, area.y, x1, y1, area.z, fill);
}

// ---- gauge ----

bool KsGaugeNode::describe(System& system, FieldVisitor& visitor) {
  // The gauge persists no next link: it ends its chain in menu files.
  ClassInfo* colourClass = &KsColorData::staticClassInfo();
  return visitor.visitData(system, &colour, "color", colourClass) &&
         visitor.visitData(system, &backgroundColour, "background color", colourClass) &&
         visitor.visitData(system, &value, "Data") && visitor.visitData(system, &maximum, "Maximum value") &&
         visitor.visitBool(&horizontal, "Horizontal align");
}

void KsGaugeNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  float bar[4], back[4];
  if (!value || !maximum || !colourOf(colour, bar) || !colourOf(backgroundColour, back)) return;
  const float m = maximum->getFloat(system);
  if (!(m > 0)) return;
  const float v = value->getFloat(system);
  const float x0 = area.x + 2, y0 = area.y + 2, x1 = area.x + area.width - 2, y1 = area.y + area.height - 2;
  passRectangle(&paint, system, nullptr, clip, x0, y0, x1, y1, area.z, back);
  if (horizontal)
    passRectangle(&paint, system, nullptr, clip, x0, y0, x0 + v * (area.width - 4) / m, y1, area.z, bar);
  else
    passRectangle(&paint, system, nullptr, clip, x0, y1 - v * (area.height - 4) / m, x1, y1, area.z, bar);
}

// ---- panel ----

bool KsRectangle::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitFloat(&thickness, "Thickness");
}

void KsRectangle::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  const float p = paint.showProgress;
  const float shade[4] = {0, 0, 0, 0.4f * p};
  const float frame[4] = {1, 1, 1, p};
  const float x = area.x, y = area.y, x1 = area.x + area.width, y1 = area.y + area.height;
  passRectangle(&paint, system, nullptr, clip, x, y, x1, y1, 0, shade);
  passRectangle(&paint, system, nullptr, clip, x, y, x1, y + 2, 0, frame);
  passRectangle(&paint, system, nullptr, clip, x1 - 2, y + 2, x1, y1, 0, frame);
  passRectangle(&paint, system, nullptr, clip, x, y1 - 2, x1 - 2, y1, 0, frame);
  passRectangle(&paint, system, nullptr, clip, x, y + 2, x + 2, y1, 0, frame);
}

}  // namespace orka::glyx
