#include "engine/menu/RendererClasses.h"

#include <climits>
#include <cmath>

#include "engine/menu/Tes2System.h"
#include "glyx/NumberText.h"
#include "glyx/System.h"
#include "glyx/WindowNodes.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(VariableColorEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(HideDisableEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(VariablePictureNode, PictureNode)
ORKA_GLYX_DEFINE_CLASS(CullVariableNode, Node)
ORKA_GLYX_DEFINE_CLASS(ScaleNode, Node)
ORKA_GLYX_DEFINE_CLASS(NodeListNode, Node)
ORKA_GLYX_DEFINE_CLASS(LocaleStringData, StringData)

namespace {

// A missing reference counts as 1.
float factorOf(System& system, Data* data) { return data ? data->getFloat(system) : 1.0f; }

constexpr int c_pictureNameLength = 255;

void appendText(System& system, Data* data, std::string& out) {
  if (!data) return;
  for (int i = 0; out.size() < c_pictureNameLength; ++i) {
    const int c = data->getChar(system, i);
    if (c == 0) break;
    out.push_back(static_cast<char>(c));
  }
}

}  // namespace

// ---- VariableColorEffect ----

bool VariableColorEffect::describe(System& system, FieldVisitor& visitor) {
  return Effect::describe(system, visitor) && visitor.visitData(system, &red, "Red") &&
         visitor.visitData(system, &green, "Green") && visitor.visitData(system, &blue, "Blue") &&
         visitor.visitData(system, &alpha, "Alpha");
}

void VariableColorEffect::recolour(System& system, QuadRecord& record) {
  const float r = factorOf(system, red), g = factorOf(system, green), b = factorOf(system, blue),
              a = factorOf(system, alpha);
  for (Corner& c : record.corners) c.red = r, c.green = g, c.blue = b, c.alpha = a;
}

bool VariableColorEffect::drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,
                                   const PaintState* link) {
  recolour(system, record);
  return Effect::drawText(system, character, font, index, record, link);
}

bool VariableColorEffect::drawPicture(System& system, PictureHandle picture, QuadRecord& record,
                                      const PaintState* link) {
  recolour(system, record);
  return Effect::drawPicture(system, picture, record, link);
}

// ---- HideDisableEffect ----

bool HideDisableEffect::drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,
                                 const PaintState* link) {
  if (link && link->effectLevel == 0) return true;
  return Effect::drawText(system, character, font, index, record, link);
}

bool HideDisableEffect::drawPicture(System& system, PictureHandle picture, QuadRecord& record,
                                    const PaintState* link) {
  if (link && link->effectLevel == 0) return true;
  return Effect::drawPicture(system, picture, record, link);
}

// ---- VariablePictureNode ----

bool VariablePictureNode::describe(System& system, FieldVisitor& visitor) {
  return PictureNode::describe(system, visitor) && visitor.visitData(system, &firstPart, "First part") &&
         visitor.visitData(system, &middlePart, "Middle part") && visitor.visitData(system, &lastPart, "Last part");
}

bool VariablePictureNode::update(System& system, NodeState&, Area&, float) {
  std::string name;
  appendText(system, firstPart, name);
  appendText(system, middlePart, name);
  appendText(system, lastPart, name);
  picture = name.empty() ? nullptr : system.loadPicture(name.c_str());
  return true;
}

// ---- CullVariableNode ----

bool CullVariableNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &variable, "Variable") &&
         visitor.visitData(system, &data, "Data");
}

void CullVariableNode::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  if (variable && data && variable->getFloat(system) != data->getFloat(system)) return;
  Node::paintChain(system, state, area, clip, paint);
}

// ---- ScaleNode ----

bool ScaleNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &widthScale, "Width scale") &&
         visitor.visitData(system, &heightScale, "Height scale");
}

Area ScaleNode::scaled(System& system, const Area& area) {
  return {area.x, area.y, area.width * factorOf(system, widthScale), area.height * factorOf(system, heightScale), 0};
}

intptr_t ScaleNode::forEachLink(System& system, NodeState& state, Area& area, Walker& walker) {
  Area next = scaled(system, area);
  return walker.visit(system, &m_next, next, state);
}

void ScaleNode::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  Area next = scaled(system, area);
  Node::paintChain(system, state, next, clip, paint);
}

bool ScaleNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  Area next = scaled(system, area);
  return Node::updateChain(system, state, next, timeStep);
}

// ---- NodeListNode ----

NodeListNode::NodeListNode() : nodeList(&Node::staticClassInfo()) {}

bool NodeListNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitList(system, &nodeList, "Node list") &&
         visitor.visitData(system, &index, "Index") && visitor.visitFloat(&itemHeight, "Item height") &&
         visitor.visitSound(system, &selectSound, "Select sound") &&
         visitor.visitSound(system, &upDownSound, "Up down sound");
}

namespace {

Node* nodeAt(ObjectList::Position at) {
  Object* object = ObjectList::objectAt(at);
  // The list accepts nodes only, but elements can be replaced without a check.
  return object && isDerivedFrom(object->getClassInfo(), &Node::staticClassInfo()) ? static_cast<Node*>(object)
                                                                                    : nullptr;
}

CullNode* cullAt(Node* node) {
  return node && isDerivedFrom(node->getClassInfo(), &CullNode::staticClassInfo()) ? static_cast<CullNode*>(node)
                                                                                    : nullptr;
}

// What a press or focus of the entry reaches: past a cull, the nodes it shows.
Node* entryNode(Node* node) {
  CullNode* cull = cullAt(node);
  return cull ? cull->getNext() : node;
}

// A node that holds a row: a hidden cull holds none.
bool holdsRow(System& system, ObjectList::Position at) {
  Node* node = nodeAt(at);
  CullNode* cull = cullAt(node);
  return node && (!cull || cull->shown(system));
}

NodeState itemState(bool current) {
  NodeState state;
  state.target = current ? -4.0f : 1.0f;
  state.current = current ? 3.0f : 1.0f;
  return state;
}

}  // namespace

ObjectList::Position NodeListNode::shownFrom(System& system, ObjectList::Position at, bool forwards) {
  while (at && !holdsRow(system, at)) at = forwards ? ObjectList::next(at) : ObjectList::previous(at);
  return at;
}

void NodeListNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  const auto shownFocused = highlighted(system, area);
  int k = 0;
  for (auto at = nodeList.first(); at; at = ObjectList::next(at)) {
    Node* item = nodeAt(at);
    if (!item || !holdsRow(system, at)) continue;
    Area itemArea{area.x, area.y + static_cast<float>(k++) * itemHeight, area.width, itemHeight, 0};
    NodeState state = itemState(at == shownFocused);
    item->paintChain(system, state, itemArea, clip, paint);
  }
}

ObjectList::Position NodeListNode::entryUnderPointer(System& system, const Area& area) {
  const Point at = system.getPointerPosition();
  if (itemHeight <= 0 || at.x < area.x || at.x >= area.x + area.width || at.y < area.y) return {};
  const auto row = static_cast<int>((at.y - area.y) / itemHeight);
  int k = 0;
  for (auto entry = nodeList.first(); entry; entry = ObjectList::next(entry)) {
    if (!nodeAt(entry) || !holdsRow(system, entry)) continue;
    if (k++ == row) return entry;
  }
  return {};
}

ObjectList::Position NodeListNode::highlighted(System& system, const Area& area) {
  const auto under = m_pointerLeads ? entryUnderPointer(system, area) : ObjectList::Position{};
  return under ? under : nodeList.current();
}

bool NodeListNode::update(System& system, NodeState&, Area& area, float timeStep) {
  // The current entry went out of sight: the next one shown (or the last one) takes its place.
  if (auto current = nodeList.current(); current && !holdsRow(system, current)) {
    auto target = shownFrom(system, current, true);
    if (!target) target = shownFrom(system, current, false);
    if (target) nodeList.setCurrent(target);
  }
  const Point pointer = system.getPointerPosition();
  const bool moved = m_pointerKnown && (pointer.x != m_pointerSeen.x || pointer.y != m_pointerSeen.y);
  m_pointerSeen = pointer;
  m_pointerKnown = true;
  if (moved && entryUnderPointer(system, area)) m_pointerLeads = true;
  const auto shownFocused = highlighted(system, area);
  int k = 0;
  for (auto at = nodeList.first(); at; at = ObjectList::next(at)) {
    Node* item = nodeAt(at);
    if (!item) continue;
    // A hidden cull still runs, so that it fades in when it shows again.
    const bool holds = holdsRow(system, at);
    Area itemArea{area.x, area.y + static_cast<float>(k) * itemHeight, area.width, itemHeight, 0};
    if (holds) ++k;
    const bool current = holds && at == shownFocused;
    NodeState state = itemState(current);
    if (current) state.setFocus(system, true);
    item->updateChain(system, state, itemArea, timeStep);
  }
  return true;
}

void NodeListNode::focusFirst(System& system) {
  if (const auto first = shownFrom(system, nodeList.first(), true)) nodeList.setCurrent(first);
  // The pointer leads only once it moves onto the list after this.
  m_pointerLeads = false;
  m_pointerKnown = false;
  if (index) {
    const auto now = nodeList.current();
    index->setFloat(system, now ? static_cast<float>(nodeList.indexOf(now)) : -1.0f);
  }
}

bool NodeListNode::onButtonPress(System& system, Area& area, NodeState& state, int button, int, int) {
  auto current = nodeList.current();
  if (button == Upwards || button == Downwards) {
    m_pointerLeads = false;
    const bool down = button == Downwards;
    auto target = current ? shownFrom(system, down ? ObjectList::next(current) : ObjectList::previous(current), down)
                          : ObjectList::Position{};
    if (target) {
      nodeList.setCurrent(target);
      if (Node* node = entryNode(nodeAt(target))) node->onGainFocus(system, area, state);
    }
  } else if (button == Select || button == Enter) {
    // A click presses what it is on; Return the current entry.
    if (button == Select)
      if (const auto under = entryUnderPointer(system, area)) current = under;
    if (Node* node = holdsRow(system, current) ? entryNode(nodeAt(current)) : nullptr) {
      EventRecord press;
      press.kind = ButtonPress;
      press.inputIndex = 0;
      press.value = 1.0f;
      press.repeatCount = 1.0f;
      press.reserved = 0;
      return node->handleEvent(system, area, state, press);
    }
  }
  if (index) {
    const auto now = nodeList.current();
    index->setFloat(system, now ? static_cast<float>(nodeList.indexOf(now)) : -1.0f);
  }
  return false;
}

// ---- LocaleStringData ----

bool LocaleStringData::describe(System& system, FieldVisitor& visitor) {
  return StringData::describe(system, visitor) && visitor.visitInt(&number, "Int");
}

bool LocaleStringData::setFloat(System&, float value) {
  const float rounded = std::trunc(value + 0.5f);
  // Outside the int range the number saturates; NaN gives 0.
  number = !(rounded == rounded)              ? 0
           : rounded >= 2147483520.0f         ? INT_MAX
           : rounded <= -2147483648.0f        ? INT_MIN
                                              : static_cast<int32_t>(rounded);
  textFetched = false;
  return true;
}

bool LocaleStringData::setString(System& system, const char* text) {
  return setFloat(system, text ? textToFloat(text) : 0.0f);
}

float LocaleStringData::getFloat(System&) { return static_cast<float>(number); }

int LocaleStringData::getChar(System& system, int position) {
  if (!textFetched) {
    textFetched = true;
    auto* gui = dynamic_cast<tes2::menu::Tes2System*>(&system);
    text = gui ? gui->getLocalizedString(number) : std::u16string();
  }
  return position >= 0 && static_cast<size_t>(position) < text.size() ? text[static_cast<size_t>(position)] : 0;
}

}  // namespace orka::glyx
