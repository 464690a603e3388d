#include "glyx/Node.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(Node, Object)
ORKA_GLYX_DEFINE_CLASS(NameNode, Node)

bool Node::describe(System& system, FieldVisitor& visitor) {
  return Object::describe(system, visitor) && visitor.visitNextNode(system, &m_next, "Next node");
}

intptr_t Node::forEachLink(System& system, NodeState& state, Area& area, Walker& walker) {
  return walker.visit(system, &m_next, area, state);
}

void Node::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  DepthGuard guard(system);
  if (!guard) return;
  this->paint(system, state, area, clip, paint);
  if (m_next) m_next->paintChain(system, state, area, clip, paint);
}

bool Node::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  DepthGuard guard(system);
  if (!guard) return false;
  bool result = update(system, state, area, timeStep);
  if (result && m_next) result = m_next->updateChain(system, state, area, timeStep);
  return result;
}

void Node::stopChain() {
  // No System reaches this walk, so it keeps its own depth for linked cycles.
  static int depth = 0;
  if (depth >= System::c_maxDepth) return;
  ++depth;
  stop();
  if (m_next) m_next->stopChain();
  --depth;
}

bool Node::handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) {
  auto value = static_cast<int>(event.value);
  auto repeat = static_cast<int>(event.repeatCount);
  int index = event.inputIndex;
  switch (event.kind) {
    case ButtonPress: return onButtonPress(system, area, state, value, index, repeat);
    case ButtonRelease: return onButtonRelease(system, area, state, value, index);
    case ButtonReleaseOutside: return onButtonReleaseOutside(system, area, state, value, index);
    case UnicodePress: return onUnicodePress(system, area, state, value, index, repeat);
    case UnicodeRelease: return onUnicodeRelease(system, area, state, value, index);
    case UnicodeReleaseOutside: return onUnicodeReleaseOutside(system, area, state, value, index);
    case PointerIn: return onPointerIn(system, area, state);
    case PointerOut: return onPointerOut(system, area, state);
    case PointerMove: return onPointerMove(system, area, state);
    case PointerMoveOut: return onPointerMoveOut(system, area, state);
    case PreHide: return onPreHide(system, area, state);
    case PostHide: return onPostHide(system, area, state);
    case PreShow: return onPreShow(system, area, state);
    case PreWaitShow: return onPreWaitShow(system, area, state);
    case PreWaitHide: return onPreWaitHide(system, area, state);
    case PostShow: return onPostShow(system, area, state);
    case GainFocus: return onGainFocus(system, area, state);
    case LostFocus: return onLostFocus(system, area, state);
    case Enable: return onEnable(system, area, state);
    case Disable: return onDisable(system, area, state);
    default: return onEvent(system, event);
  }
}

// ---- node states ----

int NodeState::getDirection() const {
  float t = targetValue(), c = currentValue();
  return t > c ? 3 : t < c ? -3 : 0;
}

bool NodeState::setFocus(System& system, bool on) {
  if (system.getLockCount() != 0 || hasFocus() == on) return false;
  current = encode(currentValue(), on);
  return true;
}

bool NodeState::isFocusLocked(System& system) const { return system.getLockCount() != 0 && hasFocus(); }

namespace {

void raise(System& system, Node** link, Area& area, NodeState& state, EventType kind) {
  if (!link) return;
  EventRecord event;
  event.kind = kind;
  sendStateEvent(system, link, area, state, event);
}

bool pointerMoved(System& system) {
  Point now = system.getPointerPosition(), before = system.getPreviousPointerPosition();
  return now.x != before.x || now.y != before.y;
}

// Step 1 of both advances: current moves 3 steps a second and stops at the target.
void moveCurrent(NodeState& state, float timeStep) {
  float t = state.targetValue(), c = state.currentValue();
  if (t > c) c = c + 3 * timeStep >= t ? t : c + 3 * timeStep;
  else if (t < c) c = c - 3 * timeStep <= t ? t : c - 3 * timeStep;
  state.current = NodeState::encode(c, state.hasFocus());
}

// Step 2: an inactive state loses focus (kept under a lock) and its target.
void deactivate(System& system, Node** link, Area& area, NodeState& state, bool pointerOver) {
  if (state.hasFocus()) {
    if (system.getLockCount() == 0) state.current = NodeState::encode(state.currentValue(), false);
    raise(system, link, area, state, LostFocus);
  }
  if (state.targetValue() != 0) raise(system, link, area, state, Disable);
  state.setTarget(0, pointerOver);
}

// The focus part of step 4; true when focus was lost.
bool followFocus(System& system, Node** link, Area& area, NodeState& state, bool pointerOver) {
  if (system.getLockCount() != 0) return false;
  if (pointerOver && !state.hasFocus()) {
    state.current = NodeState::encode(state.currentValue(), true);
    raise(system, link, area, state, GainFocus);
  } else if (!pointerOver && state.hasFocus()) {
    state.current = NodeState::encode(state.currentValue(), false);
    raise(system, link, area, state, LostFocus);
    return true;
  }
  return false;
}

}  // namespace

void NodeState::advance(System& system, Node** link, Area& area, float timeStep, bool pointerOver,
                        bool active) {
  moveCurrent(*this, timeStep);
  if (!active) {
    deactivate(system, link, area, *this, pointerOver);
    return;
  }
  if (targetValue() == 0) {
    raise(system, link, area, *this, Enable);
    setTarget(1, isPointerOver());
  }
  if (followFocus(system, link, area, *this, pointerOver) && targetValue() == 2)
    setTarget(1, isPointerOver());
  bool hadFlag = isPointerOver();
  float t = targetValue();
  if (pointerOver) {
    setTarget(t == 3 ? 3 : 2, true);
    if (!hadFlag) raise(system, link, area, *this, PointerIn);
    else if (pointerMoved(system)) raise(system, link, area, *this, PointerMove);
  } else if (hadFlag) {
    setTarget(t == 3 ? 3 : 1, false);
    raise(system, link, area, *this, PointerOut);
  } else if (hasFocus()) {
    setTarget(t == 3 ? 3 : 1, false);
    if (pointerMoved(system)) raise(system, link, area, *this, PointerMoveOut);
  }
}

void NodeState::advanceToTarget(System& system, Node** link, Area& area, float timeStep, bool pointerOver,
                                bool active, float value) {
  moveCurrent(*this, timeStep);
  if (!active) {
    deactivate(system, link, area, *this, pointerOver);
    return;
  }
  followFocus(system, link, area, *this, pointerOver);
  if (pointerOver) {
    if (!isPointerOver()) raise(system, link, area, *this, PointerIn);
    else if (pointerMoved(system)) raise(system, link, area, *this, PointerMove);
  } else if (isPointerOver()) {
    raise(system, link, area, *this, PointerOut);
  } else if (hasFocus() && pointerMoved(system)) {
    raise(system, link, area, *this, PointerMoveOut);
  }
  setTarget(value, pointerOver);
}

// ---- walkers ----

namespace {

// Skips empty links and stops at the nesting limit, so circles of links end.
class NodeWalker : public Walker {
 public:
  intptr_t visit(System& system, Node** link, Area& area, NodeState& state) final {
    if (!*link) return 0;
    DepthGuard guard(system);
    if (guard) visitNode(system, **link, area, state);
    return 0;
  }

 protected:
  virtual void visitNode(System& system, Node& node, Area& area, NodeState& state) = 0;
};

class StateEventWalker final : public NodeWalker {
 public:
  explicit StateEventWalker(const EventRecord& event) : m_event(event) {}

 private:
  void visitNode(System& system, Node& node, Area& area, NodeState& state) override {
    node.handleEvent(system, area, state, m_event);
    if (m_first || !node.getOwnState()) {
      m_first = false;
      node.forEachLink(system, state, area, *this);
    }
  }
  const EventRecord& m_event;
  bool m_first = true;
};

class TreeEventWalker final : public NodeWalker {
 public:
  explicit TreeEventWalker(const EventRecord& event) : m_event(event) {}

 private:
  void visitNode(System& system, Node& node, Area& area, NodeState& state) override {
    node.handleEvent(system, area, state, m_event);
    node.forEachLink(system, state, area, *this);
  }
  const EventRecord& m_event;
};

class FontsChangedWalker final : public NodeWalker {
 private:
  void visitNode(System& system, Node& node, Area& area, NodeState& state) override {
    node.onFontsChanged(system);
    node.forEachLink(system, state, area, *this);
  }
};

// The press and release steps: a pressed target follows a press of Select.
class StepWalker final : public NodeWalker {
 public:
  explicit StepWalker(bool press) : m_press(press) {}

 private:
  void visitNode(System& system, Node& node, Area& area, NodeState& state) override {
    float t = state.targetValue();
    if (m_press) {
      if (t != 2 && t != 3) return;
      state.setTarget(3, state.isPointerOver());
    } else if (t == 3) {
      state.setTarget(2, state.isPointerOver());
    }
    node.forEachLink(system, state, area, *this);
  }
  bool m_press;
};

// Presses and releases reach focused nodes, the deepest first; the first node
// that handles a button press ends its delivery.
class InputWalker final : public NodeWalker {
 public:
  InputWalker(int kind, int value, int inputIndex, float repeatCount) {
    m_event.kind = kind;
    m_event.value = static_cast<float>(value);
    m_event.inputIndex = inputIndex;
    m_event.repeatCount = repeatCount;
  }
  bool handled = false;

 private:
  void visitNode(System& system, Node& node, Area& area, NodeState& state) override {
    if (!state.hasFocus()) return;
    node.forEachLink(system, state, area, *this);
    EventRecord event = m_event;
    if (event.kind == ButtonPress) {
      if (!handled) handled = node.handleEvent(system, area, state, event);
      return;
    }
    if (!state.isPointerOver() && event.kind == ButtonRelease) event.kind = ButtonReleaseOutside;
    if (!state.isPointerOver() && event.kind == UnicodeRelease) event.kind = UnicodeReleaseOutside;
    node.handleEvent(system, area, state, event);
  }
  EventRecord m_event;
};

}  // namespace

void sendStateEvent(System& system, Node** link, Area& area, NodeState& state, const EventRecord& event) {
  StateEventWalker walker(event);
  walker.visit(system, link, area, state);
}

void sendTreeEvent(System& system, Node** link, Area& area, NodeState& state, const EventRecord& event) {
  TreeEventWalker walker(event);
  walker.visit(system, link, area, state);
}

void sendFontsChanged(System& system, Node** link, Area& area, NodeState& state) {
  FontsChangedWalker walker;
  walker.visit(system, link, area, state);
}

void runPressStep(System& system, Node** link, Area& area, NodeState& state) {
  StepWalker walker(true);
  walker.visit(system, link, area, state);
}

void runReleaseStep(System& system, Node** link, Area& area, NodeState& state) {
  StepWalker walker(false);
  walker.visit(system, link, area, state);
}

bool deliverButtonPress(System& system, Node** link, Area& area, NodeState& state, int button,
                        int inputIndex, float repeatCount) {
  InputWalker walker(ButtonPress, button, inputIndex, repeatCount);
  walker.visit(system, link, area, state);
  return walker.handled;
}

void deliverRelease(System& system, Node** link, Area& area, NodeState& state, int kind, int value,
                    int inputIndex) {
  InputWalker walker(kind, value, inputIndex, 0);
  walker.visit(system, link, area, state);
}

void deliverUnicodePress(System& system, Node** link, Area& area, NodeState& state, int character,
                         int inputIndex, float repeatCount) {
  InputWalker walker(UnicodePress, character, inputIndex, repeatCount);
  walker.visit(system, link, area, state);
}

}  // namespace orka::glyx
