#pragma once
// An ordered list of object references, the form of a menu file's list fields.
// Elements must be of the element class; the list never owns them: the owner
// releases them through releaseAll.
#include "glyx/FieldVisitor.h"

namespace orka::glyx {

class ClassInfo;
class Object;

class ObjectList final : public ListField {
 public:
  struct Node {
    Node* next;
    Node* previous;
    Object* object;
  };
  using Position = Node*;

  explicit ObjectList(ClassInfo* elementClass) : m_elementClass(elementClass) {}
  ~ObjectList() override;
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  Position first() const { return m_first; }
  Position last() const { return m_last; }
  static Position next(Position at) { return at ? at->next : nullptr; }
  static Position previous(Position at) { return at ? at->previous : nullptr; }
  static Object* objectAt(Position at) { return at ? at->object : nullptr; }
  static bool setObjectAt(Position at, Object* object);
  int count() const { return m_count; }
  Object* elementAt(int index) const { return objectAt(positionAt(index)); }
  Position positionAt(int index) const;
  int indexOf(Position at) const;
  Position find(const Object* object) const;
  static const char* nameAt(Position at);
  Position current() const { return m_current; }
  void setCurrent(Position at) { m_current = at; }

  bool append(System& system, Object* object);
  bool insertBefore(System& system, Position at, Object* object);
  void remove(System& system, Position at);

  bool read(System& system, IStream& in) override;
  bool write(System& system, OStream& out) override;
  bool releaseAll(System& system) override;

 private:
  bool accepts(const Object* object) const;
  void freeNodes();
  Position m_first = nullptr;
  Position m_last = nullptr;
  Position m_current = nullptr;
  int m_count = 0;
  ClassInfo* m_elementClass;
};

}  // namespace orka::glyx
