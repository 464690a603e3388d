#include "glyx/Tree.h"

#include <vector>

#include "glyx/IStream.h"
#include "glyx/OStream.h"
#include "glyx/Release.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(Tree, Object)

Tree::~Tree() { releaseItems(nullptr, nullptr); }

bool Tree::forEachItem(TreeItem* item, const std::function<bool(TreeItem*)>& visit) {
  if (!item) return true;
  auto withLevel = [&visit](TreeItem* at) { return visit(at) && forEachItem(at->child, visit); };
  if (!withLevel(item)) return false;
  for (TreeItem* at = item->previous; at; at = at->previous)
    if (!withLevel(at)) return false;
  for (TreeItem* at = item->next; at; at = at->next)
    if (!withLevel(at)) return false;
  return true;
}

void Tree::releaseItems(System* system, FieldVisitor* visitor) {
  std::vector<TreeItem*> items;
  forEachItem(m_current, [&items](TreeItem* item) {
    items.push_back(item);
    return true;
  });
  m_current = nullptr;
  for (TreeItem* item : items) {
    if (system && visitor) item->visitOwned(*system, *visitor);
    item->deleteObject();
  }
}

bool Tree::describe(System& system, FieldVisitor& visitor) {
  return Object::describe(system, visitor) &&
         forEachItem(m_current, [&](TreeItem* item) { return item->describe(system, visitor); });
}

bool Tree::visitOwned(System& system, FieldVisitor& visitor) {
  bool result = describe(system, visitor);
  releaseItems(&system, &visitor);
  return result;
}

int Tree::getItemText(System&, TreeItem*, char* buffer, int capacity) {
  if (buffer && capacity > 0) buffer[0] = 0;
  return 0;
}

TreeItem* Tree::createItem(System&, TreeItem* parent, TreeItem* previous, TreeItem* next, TreeItem* child) {
  auto* item = new TreeItem();
  item->parent = parent;
  item->previous = previous;
  item->next = next;
  item->child = child;
  return item;
}

void Tree::destroyItem(System&, TreeItem** slot) {
  if (*slot) (*slot)->deleteObject();
  *slot = nullptr;
}

TreeItem* Tree::firstSibling(TreeItem* item) {
  while (item && item->previous) item = item->previous;
  return item;
}

TreeItem* Tree::lastSibling(TreeItem* item) {
  while (item && item->next) item = item->next;
  return item;
}

TreeItem* Tree::makeCurrent(TreeItem* item) {
  if (!item) return nullptr;
  (item->parent ? item->parent->child : m_current) = item;
  return item;
}

// ---- stored form: a Bool before each item, the level below after it ----

bool Tree::write(System& system, OStream& out) { return writeLevel(system, out, m_current); }

bool Tree::writeLevel(System& system, OStream& out, TreeItem* item) {
  DepthGuard depth(system);
  if (!depth) return false;
  bool exists = item != nullptr;
  if (!out.visitBool(&exists, "Bool")) return false;
  if (!item) return true;
  if (!item->write(system, out) || !writeLevel(system, out, item->child)) return false;
  for (int direction = 0; direction < 2; ++direction) {
    for (TreeItem* at = direction == 0 ? item->previous : item->next; at;
         at = direction == 0 ? at->previous : at->next) {
      bool more = true;
      if (!out.visitBool(&more, "Bool") || !at->write(system, out) || !writeLevel(system, out, at->child))
        return false;
    }
    bool end = false;
    if (!out.visitBool(&end, "Bool")) return false;
  }
  return true;
}

bool Tree::read(System& system, IStream& in) {
  ReleaseVisitor release(false);
  releaseItems(&system, &release);
  return readLevel(system, in, nullptr, &m_current);
}

bool Tree::readLevel(System& system, IStream& in, TreeItem* parent, TreeItem** slot) {
  DepthGuard depth(system);
  if (!depth) return false;
  bool exists;
  if (!in.visitBool(&exists, "Bool")) return false;
  if (!exists) return true;
  TreeItem* item = createItem(system, parent, nullptr, nullptr, nullptr);
  *slot = item;
  return item->read(system, in) && readLevel(system, in, item, &item->child) &&
         readSiblings(system, in, item, true) && readSiblings(system, in, item, false);
}

bool Tree::readSiblings(System& system, IStream& in, TreeItem* from, bool backwards) {
  for (TreeItem* at = from;;) {
    bool more;
    if (!in.visitBool(&more, "Bool")) return false;
    if (!more) return true;
    TreeItem* sibling = backwards ? createItem(system, from->parent, nullptr, at, nullptr)
                                  : createItem(system, from->parent, at, nullptr, nullptr);
    (backwards ? at->previous : at->next) = sibling;
    if (!sibling->read(system, in) || !readLevel(system, in, sibling, &sibling->child)) return false;
    at = sibling;
  }
}

}  // namespace orka::glyx
