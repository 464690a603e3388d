#pragma once
// A persistent tree of items kept apart from the node tree: each level is a
// doubly linked list of siblings with one current item, from which the level
// below is entered.
#include <functional>

#include "glyx/Object.h"

namespace orka::glyx {

// Reports the class information of Object; derived trees give their items fields.
class TreeItem : public Object {
 public:
  TreeItem* next = nullptr;
  TreeItem* previous = nullptr;
  TreeItem* child = nullptr;  // the current item of the level below
  TreeItem* parent = nullptr;
};

class Tree : public Object {
  ORKA_GLYX_CLASS(Tree)
  ORKA_GLYX_NAMED()
 public:
  ~Tree() override;
  bool isSavedByName() const override { return true; }
  bool visitOwned(System& system, FieldVisitor& visitor) override;
  bool describe(System& system, FieldVisitor& visitor) override;
  // Items already held are released before the stored ones are read.
  bool read(System& system, IStream& in) override;
  bool write(System& system, OStream& out) override;

  virtual int getItemText(System& system, TreeItem* item, char* buffer, int capacity);
  virtual TreeItem* createItem(System& system, TreeItem* parent, TreeItem* previous, TreeItem* next,
                               TreeItem* child);
  virtual void destroyItem(System& system, TreeItem** slot);

  static TreeItem* previous(TreeItem* item) { return item ? item->previous : nullptr; }
  static TreeItem* next(TreeItem* item) { return item ? item->next : nullptr; }
  static TreeItem* child(TreeItem* item) { return item ? item->child : nullptr; }
  static TreeItem* parent(TreeItem* item) { return item ? item->parent : nullptr; }
  static TreeItem* firstSibling(TreeItem* item);
  static TreeItem* lastSibling(TreeItem* item);
  TreeItem* makeCurrent(TreeItem* item);
  TreeItem* getCurrent() const { return m_current; }

 private:
  bool writeLevel(System& system, OStream& out, TreeItem* item);
  bool readLevel(System& system, IStream& in, TreeItem* parent, TreeItem** slot);
  bool readSiblings(System& system, IStream& in, TreeItem* from, bool backwards);
  // Every item in the order of `write`.
  static bool forEachItem(TreeItem* item, const std::function<bool(TreeItem*)>& visit);
  void releaseItems(System* system, FieldVisitor* visitor);

  TreeItem* m_current = nullptr;
};

}  // namespace orka::glyx
