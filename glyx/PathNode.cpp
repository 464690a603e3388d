#include "glyx/PathNode.h"

#include <cmath>

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(PathNode, NameNode)
ORKA_GLYX_DEFINE_CLASS(StackPathNode, PathNode)
ORKA_GLYX_DEFINE_CLASS(SetPathAction, Action)
ORKA_GLYX_DEFINE_CLASS(PushPathAction, Action)
ORKA_GLYX_DEFINE_CLASS(PopPathAction, Action)

namespace {
float rateOf(float time) { return time == 0 ? 0 : 1 / std::fabs(time); }

void settleState(NodeState& state, bool resetCurrent) {
  float target = state.targetValue();
  if (target == 2 || target == 3) {
    state.setTarget(1, false);
    if (resetCurrent) state.current = NodeState::encode(1, state.hasFocus());
  } else if (target == 1 && resetCurrent && state.currentValue() != 1) {
    state.current = NodeState::encode(1, state.hasFocus());
  }
}

// Treats every node state a chain's walk meets: press states drop back to
// normal, and on a reset the current value follows.
class StateReset final : public Walker {
 public:
  explicit StateReset(bool resetCurrent) : m_resetCurrent(resetCurrent) {}
  intptr_t visit(System& system, Node** link, Area& area, NodeState& state) override {
    settleState(state, m_resetCurrent);
    if (!link || !*link) return 0;
    DepthGuard guard(system);
    if (!guard) return 0;
    if (NodeState* own = (*link)->getOwnState()) settleState(*own, m_resetCurrent);
    (*link)->forEachLink(system, state, area, *this);
    return 0;
  }

 private:
  bool m_resetCurrent;
};

void walkStates(System& system, Node** link, Area& area, NodeState& state, bool resetCurrent) {
  StateReset walker(resetCurrent);
  walker.visit(system, link, area, state);
}

PaintState transitionLink(PaintState& paint, float direction, float progress) {
  PaintState link = paint;
  link.outer = &paint;
  link.effect = nullptr;
  link.showDirection = direction;
  link.showProgress = progress;
  return link;
}
}  // namespace

bool PathNode::describe(System& system, FieldVisitor& visitor) {
  bool ok = NameNode::describe(system, visitor);
  if (!m_pathChosen) m_requested = m_next;
  return ok;
}

bool PathNode::read(System& system, IStream& in) {
  bool ok = NameNode::read(system, in);
  m_pathChosen = true;
  m_requested = m_next;
  m_out = nullptr;
  m_inProgress = m_outProgress = 1;
  m_inWaitRate = m_inRate = m_outWaitRate = m_outRate = 0;
  return ok;
}

bool PathNode::describeState(System& system, FieldVisitor& visitor) {
  return NameNode::describeState(system, visitor) &&
         visitor.visitNode(system, &m_requested, "In node", &NameNode::staticClassInfo());
}

bool PathNode::visitOwned(System& system, FieldVisitor& visitor) {
  // A requested node not yet shown is held only here.
  if (!NameNode::visitOwned(system, visitor)) return false;
  return m_requested == m_next || visitor.visitNode(system, &m_requested, "In node", &NameNode::staticClassInfo());
}

void PathNode::setLink(int, Node* node) {
  m_next = node;
  m_requested = node;
  m_out = nullptr;
  m_pathChosen = true;
}

void PathNode::setPath(Node* node, float inTime, float outTime, float inWaitTime, float outWaitTime,
                       bool outOverIn) {
  if (node == m_requested) return;
  m_pathChosen = true;
  m_requested = node;
  m_inRate = rateOf(inTime);
  m_outRate = rateOf(outTime);
  m_inWaitRate = rateOf(inWaitTime);
  m_outWaitRate = rateOf(outWaitTime);
  m_outOverIn = outOverIn;
}

void PathNode::raise(System& system, Node** link, Area& area, int kind) {
  EventRecord event;
  event.kind = kind;
  sendTreeEvent(system, link, area, m_inState, event);
}

intptr_t PathNode::forEachLink(System& system, NodeState&, Area& area, Walker& walker) {
  switch (walker.object) {
    case 0:
      if (intptr_t found = walker.visit(system, &m_out, area, m_outState)) return found;
      return walker.visit(system, &m_next, area, m_inState);
    case 1: return walker.visit(system, &m_next, area, m_inState);
    case 2: return walker.visit(system, &m_out, area, m_outState);
    default: return 0;
  }
}

bool PathNode::handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) {
  if (event.kind == PostHide) {
    // Hidden itself: nothing is left to show a transition to.
    m_next = m_requested;
    m_out = nullptr;
    m_inWaitRate = m_inRate = m_outWaitRate = m_outRate = 0;
    m_inProgress = m_outProgress = 1;
  }
  return NameNode::handleEvent(system, area, state, event);
}

void PathNode::finishOut(System& system, Area& area) {
  if (m_outProgress < -1) raise(system, &m_out, area, PreWaitHide);
  if (m_outProgress < 0) {
    system.log("onPreHide cleanup");
    raise(system, &m_out, area, PreHide);
  }
  if (m_outProgress < 1) raise(system, &m_out, area, PostHide);
  walkStates(system, &m_out, area, m_outState, true);
}

void PathNode::runOutPhase(System& system, Area& area, float timeStep) {
  if (!m_out || m_outProgress >= 1) return;
  if (m_outProgress < -1) {
    walkStates(system, &m_out, area, m_outState, false);
    m_outProgress = -1;
    raise(system, &m_out, area, PreWaitHide);
  }
  bool hiding = m_outProgress >= 0 || m_outWaitRate == 0;
  if (m_outProgress < 0) {
    m_outProgress = m_outWaitRate == 0 ? 0 : m_outProgress + timeStep * m_outWaitRate;
    if (m_outProgress >= 0) raise(system, &m_out, area, PreHide);
  }
  if (!hiding) return;
  m_outProgress = m_outRate == 0 ? 1 : m_outProgress + timeStep * m_outRate;
  if (m_outProgress >= 1) {
    walkStates(system, &m_out, area, m_outState, true);
    raise(system, &m_out, area, PostHide);
    m_out = nullptr;
  }
}

void PathNode::runInPhase(System& system, Area& area, float timeStep) {
  if (m_inProgress >= 1) return;
  if (m_inProgress < -1) {
    m_inProgress = -1;
    raise(system, &m_next, area, PreWaitShow);
  }
  bool showing = m_inProgress >= 0 || m_inWaitRate == 0;
  if (m_inProgress < 0) {
    m_inProgress = m_inWaitRate == 0 ? 0 : m_inProgress + timeStep * m_inWaitRate;
    if (m_inProgress >= 0) raise(system, &m_next, area, PreShow);
  }
  if (!showing) return;
  m_inProgress = m_inRate == 0 ? 1 : m_inProgress + timeStep * m_inRate;
  if (m_inProgress >= 1) raise(system, &m_next, area, PostShow);
}

bool PathNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  DepthGuard guard(system);
  if (!guard) return false;
  if (m_next != m_requested) {
    if (m_next) {
      if (m_out) finishOut(system, area);
      if (m_inProgress < -1) raise(system, &m_next, area, PreWaitShow);
      if (m_inProgress < 0) raise(system, &m_next, area, PreShow);
      if (m_inProgress < 1) raise(system, &m_next, area, PostShow);
      m_out = m_next;
      m_outProgress = -2;
      m_outState = m_inState;
      m_outState.setTarget(1, m_outState.isPointerOver());
    }
    m_inProgress = m_requested ? -2 : 1;
    m_inState.current = NodeState::encode(1, m_inState.hasFocus());
    m_next = m_requested;
  }
  runOutPhase(system, area, timeStep);
  runInPhase(system, area, timeStep);

  m_inState.advance(system, &m_next, area, timeStep, state.isPointerOver(), state.targetValue() >= 1);
  // The out node's chain holds the out state, so it hears that state's events.
  if (m_out) m_outState.advance(system, &m_out, area, timeStep, false, m_inState.targetValue() >= 1);

  if (m_out && !m_out->updateChain(system, m_outState, area, timeStep)) return false;
  if (m_next && !m_next->updateChain(system, m_inState, area, timeStep)) return false;
  return true;
}

void PathNode::paintChain(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  DepthGuard guard(system);
  if (!guard) return;
  auto paintIn = [&] {
    if (!m_next) return;
    if (m_next != m_requested || m_inProgress >= 1) {
      m_next->paintChain(system, m_inState, area, clip, paint);
    } else if (m_inProgress > 0) {
      float direction = paint.showDirection < 0 ? paint.showDirection : 1;
      PaintState link = transitionLink(paint, direction, paint.showProgress * m_inProgress);
      m_next->paintChain(system, m_inState, area, clip, link);
    }
  };
  auto paintOut = [&] {
    if (!m_out) return;
    if (m_outProgress <= 0) {
      m_out->paintChain(system, m_outState, area, clip, paint);
    } else {
      PaintState link = transitionLink(paint, -1, 1 - m_outProgress * paint.showProgress);
      m_out->paintChain(system, m_outState, area, clip, link);
    }
  };
  if (m_outOverIn) {
    paintOut();
    paintIn();
  } else {
    paintIn();
    paintOut();
  }
}

// ---- stack ----

void StackPathNode::setPath(Node* node, float inTime, float outTime, float inWaitTime, float outWaitTime,
                            bool outOverIn) {
  m_stack.clear();
  PathNode::setPath(node, inTime, outTime, inWaitTime, outWaitTime, outOverIn);
}

void StackPathNode::pushPath(System&, Node* node, float inTime, float outTime, float inWaitTime,
                             float outWaitTime, bool outOverIn) {
  Node* requested = getRequested();
  if (requested && (m_stack.empty() || m_stack.back() != requested)) m_stack.push_back(requested);
  PathNode::setPath(node, inTime, outTime, inWaitTime, outWaitTime, outOverIn);
}

void StackPathNode::popPath(float inTime, float outTime, float inWaitTime, float outWaitTime, bool outOverIn,
                            int count) {
  Node* last = nullptr;
  for (int i = 0; i < count && !m_stack.empty(); ++i) {
    last = m_stack.back();
    m_stack.pop_back();
  }
  if (last) PathNode::setPath(last, inTime, outTime, inWaitTime, outWaitTime, outOverIn);
}

// ---- actions ----

bool PathTiming::describe(FieldVisitor& visitor) {
  return visitor.visitFloat(&inTime, "In time") && visitor.visitFloat(&outTime, "Out time") &&
         visitor.visitFloat(&inWaitTime, "In wait time") && visitor.visitFloat(&outWaitTime, "Out wait time") &&
         visitor.visitBool(&outOverIn, "Paint outnode over innode");
}

namespace {
template <class T>
T* asClass(Node* node) {
  return node && isDerivedFrom(node->getClassInfo(), &T::staticClassInfo()) ? static_cast<T*>(node) : nullptr;
}
}  // namespace

bool SetPathAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) &&
         visitor.visitNode(system, &pathNode, "Path node", &PathNode::staticClassInfo()) &&
         visitor.visitNode(system, &destination, "Destination node", &NameNode::staticClassInfo()) &&
         timing.describe(visitor);
}

bool SetPathAction::execute(System&, Area&, NodeState&, const EventRecord&) {
  if (auto* path = asClass<PathNode>(pathNode))
    path->setPath(asClass<NameNode>(destination), timing.inTime, timing.outTime, timing.inWaitTime,
                  timing.outWaitTime, timing.outOverIn);
  return false;
}

bool PushPathAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) &&
         visitor.visitNode(system, &pathNode, "Stack path node", &StackPathNode::staticClassInfo()) &&
         visitor.visitNode(system, &destination, "Destination node", &NameNode::staticClassInfo()) &&
         timing.describe(visitor);
}

bool PushPathAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (auto* path = asClass<StackPathNode>(pathNode))
    path->pushPath(system, asClass<NameNode>(destination), timing.inTime, timing.outTime, timing.inWaitTime,
                   timing.outWaitTime, timing.outOverIn);
  return false;
}

bool PopPathAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) &&
         visitor.visitNode(system, &pathNode, "Stack path node", &StackPathNode::staticClassInfo()) &&
         timing.describe(visitor);
}

bool PopPathAction::execute(System&, Area&, NodeState&, const EventRecord&) {
  if (auto* path = asClass<StackPathNode>(pathNode))
    path->popPath(timing.inTime, timing.outTime, timing.inWaitTime, timing.outWaitTime, timing.outOverIn, 1);
  return false;
}

}  // namespace orka::glyx
