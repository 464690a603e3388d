#pragma once
// Nodes: chains joined by next links, child chains below some nodes, and the
// node state that moves between the steps disabled, normal, focus and pressed.
#include <cstdint>

#include "glyx/EventRecord.h"
#include "glyx/Object.h"

namespace orka::glyx {

struct Area {
  float x = 0, y = 0, width = 0, height = 0, z = 0;
};

struct PaintState;
class Node;

// {target, current}: a value v with its flag is stored as -(v + 1). The
// target's flag is "pointer over", the current value's flag is "focus".
struct NodeState {
  float target = 1;
  float current = 1;

  static float encode(float value, bool flag) { return flag ? -(value + 1) : value; }
  static float magnitude(float stored) { return stored >= 0 ? stored : -(stored + 1); }

  float targetValue() const { return magnitude(target); }
  float currentValue() const { return magnitude(current); }
  bool isPointerOver() const { return target < 0; }
  bool hasFocus() const { return current < 0; }
  int getDirection() const;
  void setTarget(float value, bool pointerOver) { target = encode(value, pointerOver); }
  void setPointerOver(bool flag) { target = encode(targetValue(), flag); }
  bool setFocus(System& system, bool on);
  bool isFocusLocked(System& system) const;

  // Moves current towards the target and raises the state events into the
  // subtree at link (none: no receiver).
  void advance(System& system, Node** link, Area& area, float timeStep, bool pointerOver, bool active);
  // The same without Enable and without choosing the target, which becomes value.
  void advanceToTarget(System& system, Node** link, Area& area, float timeStep, bool pointerOver,
                       bool active, float value);
};

// Visits node links; `object` is a word some nodes read to choose what they visit.
class Walker {
 public:
  explicit Walker(intptr_t object = 0) : object(object) {}
  virtual ~Walker() = default;
  virtual intptr_t walk(System& system, Node** link, Area& area, NodeState& state) {
    return visit(system, link, area, state);
  }
  virtual intptr_t visit(System&, Node**, Area&, NodeState&) { return 0; }
  virtual intptr_t visitChild(System& system, Node** link, Area& area, NodeState& state) {
    return visit(system, link, area, state);
  }
  intptr_t object;
};

class Node : public Object {
  ORKA_GLYX_CLASS(Node)
 public:
  ~Node() override = default;
  bool describe(System& system, FieldVisitor& visitor) override;

  virtual int getLinkCount() { return 1; }
  virtual Node** getLink(int) { return &m_next; }
  virtual ClassInfo* getLinkClass(int) { return &Node::staticClassInfo(); }
  virtual void setLink(int, Node* node) { m_next = node; }
  virtual intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker);
  virtual void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint);
  virtual bool updateChain(System& system, NodeState& state, Area& area, float timeStep);
  virtual void stopChain();
  virtual NodeState* getOwnState() { return nullptr; }
  virtual bool update(System&, NodeState&, Area&, float) { return true; }
  virtual void paint(System&, NodeState&, Area&, const Area*, PaintState&) {}
  virtual bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event);
  virtual bool onEvent(System&, const EventRecord&) { return false; }
  virtual bool onButtonPress(System&, Area&, NodeState&, int, int, int) { return false; }
  virtual bool onButtonRelease(System&, Area&, NodeState&, int, int) { return false; }
  virtual bool onButtonReleaseOutside(System&, Area&, NodeState&, int, int) { return false; }
  virtual bool onUnicodePress(System&, Area&, NodeState&, int, int, int) { return false; }
  virtual bool onUnicodeRelease(System&, Area&, NodeState&, int, int) { return false; }
  virtual bool onUnicodeReleaseOutside(System&, Area&, NodeState&, int, int) { return false; }
  virtual bool onPointerIn(System&, Area&, NodeState&) { return false; }
  virtual bool onPointerOut(System&, Area&, NodeState&) { return false; }
  virtual bool onPointerMove(System&, Area&, NodeState&) { return false; }
  virtual bool onPointerMoveOut(System&, Area&, NodeState&) { return false; }
  virtual bool onPreHide(System&, Area&, NodeState&) { return false; }
  virtual bool onPostHide(System&, Area&, NodeState&) { return false; }
  virtual bool onPreShow(System&, Area&, NodeState&) { return false; }
  virtual bool onPreWaitShow(System&, Area&, NodeState&) { return false; }
  virtual bool onPreWaitHide(System&, Area&, NodeState&) { return false; }
  virtual bool onPostShow(System&, Area&, NodeState&) { return false; }
  virtual bool onGainFocus(System&, Area&, NodeState&) { return false; }
  virtual bool onLostFocus(System&, Area&, NodeState&) { return false; }
  virtual bool onEnable(System&, Area&, NodeState&) { return false; }
  virtual bool onDisable(System&, Area&, NodeState&) { return false; }
  virtual void stop() {}
  // The fonts were rescaled or replaced: drop whatever was laid out with them.
  virtual void onFontsChanged(System&) {}

  Node* getNext() const { return m_next; }

 protected:
  Node* m_next = nullptr;
};

class NameNode : public Node {
  ORKA_GLYX_CLASS(NameNode)
  ORKA_GLYX_NAMED()
  bool isSavedByName() const override { return true; }
  bool isNamedNodeClass() const override { return true; }
};

// One event to the subtree at link, down to the first nodes that keep their own state.
void sendStateEvent(System& system, Node** link, Area& area, NodeState& state, const EventRecord& event);
// One event to every node reached through the links, own-state nodes included.
void sendTreeEvent(System& system, Node** link, Area& area, NodeState& state, const EventRecord& event);
// Tells every node reached through the links that the fonts changed; no event, so no action runs.
void sendFontsChanged(System& system, Node** link, Area& area, NodeState& state);

// Input delivery from a link, as the System runs it for each queued record.
void runPressStep(System& system, Node** link, Area& area, NodeState& state);
void runReleaseStep(System& system, Node** link, Area& area, NodeState& state);
bool deliverButtonPress(System& system, Node** link, Area& area, NodeState& state, int button,
                        int inputIndex, float repeatCount);
void deliverRelease(System& system, Node** link, Area& area, NodeState& state, int kind, int value,
                    int inputIndex);
void deliverUnicodePress(System& system, Node** link, Area& area, NodeState& state, int character,
                         int inputIndex, float repeatCount);

}  // namespace orka::glyx
