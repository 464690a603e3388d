#include "glyx/NavigateTree.h"

#include <cstring>

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(NavigateTree, Tree)
ORKA_GLYX_DEFINE_CLASS(NavigateAction, Action)
ORKA_GLYX_DEFINE_CLASS(NavigateNextSiblingAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigatePreviousSiblingAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigateFirstSiblingAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigateLastSiblingAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigateSiblingIndexAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigateParentAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigateChildAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigateRunAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigateRunAndChildAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigateChildAndRunAction, NavigateAction)
ORKA_GLYX_DEFINE_CLASS(NavigateParentAndRunAction, NavigateAction)

bool NavigateItem::describe(System& system, FieldVisitor& visitor) {
  return TreeItem::describe(system, visitor) && visitor.visitData(system, &description, "Description") &&
         visitor.visitAction(system, &action, "Action");
}

bool NavigateTree::read(System& system, IStream& in) {
  bool ok = Tree::read(system, in);
  cursor = getCurrent();
  return ok;
}

int NavigateTree::getItemText(System& system, TreeItem* item, char* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  buffer[0] = 0;
  auto* navigate = static_cast<NavigateItem*>(item);
  if (!navigate || !navigate->description) return 0;
  int length = navigate->description->getText(system, buffer, capacity);
  return length >= capacity ? capacity - 1 : length;  // a cut text fills all but the terminator
}

TreeItem* NavigateTree::createItem(System&, TreeItem* parent, TreeItem* previous, TreeItem* next, TreeItem* child) {
  auto* item = new NavigateItem();
  item->parent = parent;
  item->previous = previous;
  item->next = next;
  item->child = child;
  return item;
}

bool NavigateTree::makeHighlight(TreeItem* item) {
  if (!item) return false;
  makeCurrent(item);
  return true;
}

bool NavigateTree::navigateParent() {
  if (!cursor || !cursor->parent) return false;
  cursor = cursor->parent;
  return true;
}

bool NavigateTree::navigateChild() {
  if (!cursor || !cursor->child) return false;
  cursor = cursor->child;
  return true;
}

bool NavigateTree::navigateNextSibling() { return cursor && makeHighlight(next(cursor->child)); }
bool NavigateTree::navigatePreviousSibling() { return cursor && makeHighlight(previous(cursor->child)); }

bool NavigateTree::navigateFirstSibling() {
  if (!cursor || !cursor->child) return false;
  TreeItem* first = firstSibling(cursor->child);
  return first != cursor->child && makeHighlight(first);
}

bool NavigateTree::navigateLastSibling() {
  if (!cursor || !cursor->child) return false;
  TreeItem* last = lastSibling(cursor->child);
  return last != cursor->child && makeHighlight(last);
}

bool NavigateTree::navigateSiblingIndex(int index) {
  if (!cursor || !cursor->child || index < 0) return false;
  TreeItem* at = firstSibling(cursor->child);
  while (at && index-- > 0) at = at->next;
  return makeHighlight(at);
}

bool NavigateTree::runCursor(System& system, Area& area, NodeState& state) {
  auto* item = static_cast<NavigateItem*>(cursor);
  if (!item || !item->action) return false;
  EventRecord record;
  record.kind = ButtonPress;
  record.inputIndex = 0;
  record.value = Select;
  record.repeatCount = 1;
  return item->action->execute(system, area, state, record);
}

bool NavigateAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitTree(system, &tree, "Action tree");
}

NavigateTree* NavigateAction::navigateTree() const {
  return tree && isDerivedFrom(tree->getClassInfo(), &NavigateTree::staticClassInfo()) ? static_cast<NavigateTree*>(tree)
                                                                                        : nullptr;
}

bool NavigateSiblingIndexAction::describe(System& system, FieldVisitor& visitor) {
  return NavigateAction::describe(system, visitor) && visitor.visitInt(&index, "Index");
}

#define ORKA_GLYX_NAVIGATE_EXECUTE(Name, body)                                                 \
  bool Name::execute(System& system, Area& area, NodeState& state, const EventRecord&) {       \
    if (NavigateTree* t = navigateTree()) {                                                    \
      (void)system, (void)area, (void)state;                                                    \
      body;                                                                                    \
    }                                                                                          \
    return false;                                                                              \
  }
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateNextSiblingAction, t->navigateNextSibling())
ORKA_GLYX_NAVIGATE_EXECUTE(NavigatePreviousSiblingAction, t->navigatePreviousSibling())
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateFirstSiblingAction, t->navigateFirstSibling())
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateLastSiblingAction, t->navigateLastSibling())
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateSiblingIndexAction, t->navigateSiblingIndex(index))
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateParentAction, t->navigateParent())
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateChildAction, t->navigateChild())
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateRunAction, t->runCursor(system, area, state))
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateRunAndChildAction, t->runCursor(system, area, state); t->navigateChild())
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateChildAndRunAction, if (t->navigateChild()) t->runCursor(system, area, state))
ORKA_GLYX_NAVIGATE_EXECUTE(NavigateParentAndRunAction, if (t->navigateParent()) t->runCursor(system, area, state))
#undef ORKA_GLYX_NAVIGATE_EXECUTE

}  // namespace orka::glyx

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(NavigateViewNode, Node)

bool NavigateViewNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) &&
         visitor.visitTree(system, &tree, "Navigate tree", &NavigateTree::staticClassInfo()) &&
         visitor.visitFont(system, &font, "Font");
}

void NavigateViewNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!tree || !isDerivedFrom(tree->getClassInfo(), &NavigateTree::staticClassInfo())) return;
  auto* navigate = static_cast<NavigateTree*>(tree);
  if (!navigate->cursor) return;
  constexpr int c_size = 512;
  char text[c_size] = {};
  int length = 0, start = -1, end = -1;
  TreeItem* item = navigate->cursor;
  while (item->parent) item = item->parent;
  // Linked items could loop: a path never holds more items than the text has room for.
  for (int steps = 0; item && steps < c_size; item = item->child, ++steps) {
    if (item == navigate->cursor) start = length;
    int n = length < c_size - 1 ? navigate->getItemText(system, item, text + length, c_size - length) : 0;
    length += n;
    if (item == navigate->cursor) end = length - 1;
    if (n && item->child && length + 3 < c_size) {
      std::memcpy(text + length, " - ", 4);
      length += 3;
    }
  }
  const float h = system.getFontHeight(font);
  float baseline = area.y + h;
  auto metricsOf = [&](int c) {
    GlyphMetrics m;
    if (!system.getGlyphMetrics(c, font, m)) m = GlyphMetrics();
    return m;
  };
  int lineStart = 0;
  for (int i = 0; i <= length; ++i) {
    if (i < length && text[i] != '\n') continue;
    float width = 0;
    for (int j = lineStart; j < i; ++j) {
      if (text[j] == '\r') continue;
      GlyphMetrics m = metricsOf(static_cast<unsigned char>(text[j]));
      width += m.before + m.width + m.after;
    }
    float x = area.x + (area.width - width) * 0.5f, highlightLeft = 0, highlightWidth = 0;
    for (int j = lineStart; j < i; ++j) {
      int c = static_cast<unsigned char>(text[j]);
      if (c == '\r') continue;
      if (j == start) highlightLeft = x;
      GlyphMetrics m = metricsOf(c);
      x += m.before;
      QuadRecord quad;
      quad.clip = clip;
      const float top = baseline - m.ascent;
      const float xs[4] = {x, x + m.width, x + m.width, x};
      const float ys[4] = {top, top, top + m.height, top + m.height};
      const bool lit = j >= start && j <= end;
      for (int k = 0; k < 4; ++k) {
        quad.corners[k].x = xs[k];
        quad.corners[k].y = ys[k];
        quad.corners[k].z = area.z;
        if (lit) quad.corners[k].blue = 0;
      }
      if (!passText(&paint, system, c, font, j, quad)) return;
      x += m.width + m.after;
      if (j == end) highlightWidth = x - highlightLeft;
    }
    if (start < end && highlightWidth != 0) {
      QuadRecord quad;
      quad.clip = clip;
      const float top = area.y + h + 1;
      const float xs[4] = {highlightLeft, highlightLeft + highlightWidth, highlightLeft + highlightWidth, highlightLeft};
      const float ys[4] = {top, top, top + 1, top + 1};
      for (int k = 0; k < 4; ++k) {
        quad.corners[k].x = xs[k];
        quad.corners[k].y = ys[k];
        quad.corners[k].blue = 0;
      }
      passPicture(&paint, system, nullptr, quad);
    }
    lineStart = i + 1;
    baseline += h;
  }
}

}  // namespace orka::glyx
