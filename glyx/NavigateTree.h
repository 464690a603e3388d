#pragma once
// A button-driven menu as a tree of items: the cursor is the open item, its
// current child the highlighted entry; actions move them and run items.
#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"
#include "glyx/Tree.h"

namespace orka::glyx {

class NavigateItem : public TreeItem {
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  Data* description = nullptr;
  Action* action = nullptr;
};

class NavigateTree : public Tree {
  ORKA_GLYX_CLASS(NavigateTree)
 public:
  bool read(System& system, IStream& in) override;
  int getItemText(System& system, TreeItem* item, char* buffer, int capacity) override;
  TreeItem* createItem(System& system, TreeItem* parent, TreeItem* previous, TreeItem* next,
                       TreeItem* child) override;

  bool navigateParent();
  bool navigateChild();
  bool navigateNextSibling();
  bool navigatePreviousSibling();
  bool navigateFirstSibling();
  bool navigateLastSibling();
  bool navigateSiblingIndex(int index);
  bool runCursor(System& system, Area& area, NodeState& state);

  TreeItem* cursor = nullptr;

 private:
  bool makeHighlight(TreeItem* item);
};

class NavigateAction : public Action {
  ORKA_GLYX_CLASS(NavigateAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  Tree* tree = nullptr;

 protected:
  // The tree when it is a navigation tree; others are left alone.
  NavigateTree* navigateTree() const;
};

#define ORKA_GLYX_NAVIGATE_ACTION(Name)                                                  \
  class Name : public NavigateAction {                                                   \
    ORKA_GLYX_CLASS(Name)                                                                \
   public:                                                                               \
    bool execute(System& system, Area& area, NodeState& state, const EventRecord&) override; \
  };
ORKA_GLYX_NAVIGATE_ACTION(NavigateNextSiblingAction)
ORKA_GLYX_NAVIGATE_ACTION(NavigatePreviousSiblingAction)
ORKA_GLYX_NAVIGATE_ACTION(NavigateFirstSiblingAction)
ORKA_GLYX_NAVIGATE_ACTION(NavigateLastSiblingAction)
ORKA_GLYX_NAVIGATE_ACTION(NavigateParentAction)
ORKA_GLYX_NAVIGATE_ACTION(NavigateChildAction)
ORKA_GLYX_NAVIGATE_ACTION(NavigateRunAction)
ORKA_GLYX_NAVIGATE_ACTION(NavigateRunAndChildAction)
ORKA_GLYX_NAVIGATE_ACTION(NavigateChildAndRunAction)
ORKA_GLYX_NAVIGATE_ACTION(NavigateParentAndRunAction)
#undef ORKA_GLYX_NAVIGATE_ACTION

class NavigateSiblingIndexAction : public NavigateAction {
  ORKA_GLYX_CLASS(NavigateSiblingIndexAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area& area, NodeState& state, const EventRecord&) override;
  int32_t index = 0;
};

}  // namespace orka::glyx

namespace orka::glyx {

// Paints the path from the root to the deepest highlight, centred, the open item yellow and underlined.
class NavigateViewNode : public Node {
  ORKA_GLYX_CLASS(NavigateViewNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  Tree* tree = nullptr;  // a NavigateTree
  FontHandle font = nullptr;
};

}  // namespace orka::glyx
