#include "glyx/ObjectList.h"

#include <cstdint>

#include "glyx/IStream.h"
#include "glyx/MenuFile.h"
#include "glyx/OStream.h"
#include "glyx/Object.h"
#include "glyx/Release.h"

namespace orka::glyx {

ObjectList::~ObjectList() { freeNodes(); }

void ObjectList::freeNodes() {
  while (m_first) {
    Node* node = m_first;
    m_first = node->next;
    delete node;
  }
  m_last = m_current = nullptr;
  m_count = 0;
}

bool ObjectList::setObjectAt(Position at, Object* object) {
  if (!at) return false;
  at->object = object;
  return true;
}

ObjectList::Position ObjectList::positionAt(int index) const {
  if (index < 0) return nullptr;
  Position at = m_first;
  while (at && index-- > 0) at = at->next;
  return at;
}

int ObjectList::indexOf(Position at) const {
  int index = 0;
  for (Position p = m_first; p; p = p->next, ++index)
    if (p == at) return index;
  return -1;
}

ObjectList::Position ObjectList::find(const Object* object) const {
  for (Position p = m_first; p; p = p->next)
    if (p->object == object) return p;
  return nullptr;
}

const char* ObjectList::nameAt(Position at) {
  const Object* object = objectAt(at);
  if (!object) return "<empty>";
  const char* name = object->getName();
  return name && *name ? name : object->getClassInfo()->getShortName();
}

bool ObjectList::accepts(const Object* object) const {
  return object && isDerivedFrom(object->getClassInfo(), m_elementClass);
}

bool ObjectList::append(System& system, Object* object) { return insertBefore(system, nullptr, object); }

bool ObjectList::insertBefore(System&, Position at, Object* object) {
  if (!accepts(object)) return false;
  // A position of another list would corrupt both.
  if (at && indexOf(at) < 0) return false;
  Node* node = new Node{at, at ? at->previous : m_last, object};
  (node->previous ? node->previous->next : m_first) = node;
  (at ? at->previous : m_last) = node;
  ++m_count;
  return true;
}

void ObjectList::remove(System&, Position at) {
  if (!at || indexOf(at) < 0) return;
  (at->previous ? at->previous->next : m_first) = at->next;
  (at->next ? at->next->previous : m_last) = at->previous;
  if (m_current == at) m_current = m_first;
  delete at;
  --m_count;
}

bool ObjectList::releaseAll(System& system) {
  bool ok = true;
  for (Position p = m_first; p; p = p->next)
    if (p->object && !releaseReference(system, &p->object)) ok = false;
  freeNodes();
  return ok;
}

bool ObjectList::read(System& system, IStream& in) {
  for (;;) {
    // An empty record ends the list; peek at its names first, since a record
    // whose class is unknown also reads as no object.
    int start = in.tell();
    uint32_t size;
    char objectName[2], className[2];
    bool empty = in.visitUlong(&size, "Size") && in.readStaticString(system, objectName, sizeof objectName, "") &&
                 !objectName[0] && in.readStaticString(system, className, sizeof className, "") && !className[0];
    if (empty) break;
    if (!in.seek(start)) return false;
    Object* object = nullptr;
    // A record that fails after its object was made leaves it here, not in the list.
    if (!readRecord(system, &object, in)) {
      if (object) releaseReference(system, &object);
      return false;
    }
    if (object && !append(system, object)) releaseReference(system, &object);
  }
  m_current = m_first;
  return true;
}

bool ObjectList::write(System& system, OStream& out) {
  for (Position p = m_first; p; p = p->next)
    if (!writeRecord(system, &p->object, out)) return false;
  Object* none = nullptr;
  return writeRecord(system, &none, out);
}

}  // namespace orka::glyx
