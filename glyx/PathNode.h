#pragma once
// A named node that shows one named sub-tree at a time and switches between
// them with timed out and in transitions; the stack form keeps a history.
#include <vector>

#include "glyx/Data.h"
#include "glyx/Node.h"

namespace orka::glyx {

class PathNode : public NameNode {
  ORKA_GLYX_CLASS(PathNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool read(System& system, IStream& in) override;
  bool describeState(System& system, FieldVisitor& visitor) override;
  bool visitOwned(System& system, FieldVisitor& visitor) override;
  ClassInfo* getLinkClass(int) override { return &NameNode::staticClassInfo(); }
  void setLink(int, Node* node) override;
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) override;
  // Starts a change to node at the next update; times are seconds.
  virtual void setPath(Node* node, float inTime, float outTime, float inWaitTime, float outWaitTime,
                       bool outOverIn);

  Node* getCurrent() const { return m_next; }
  Node* getRequested() const { return m_requested; }
  Node* getOut() const { return m_out; }
  float getInProgress() const { return m_inProgress; }
  float getOutProgress() const { return m_outProgress; }

 private:
  void raise(System& system, Node** link, Area& area, int kind);
  void finishOut(System& system, Area& area);
  void runOutPhase(System& system, Area& area, float timeStep);
  void runInPhase(System& system, Area& area, float timeStep);

  Node* m_requested = nullptr;
  Node* m_out = nullptr;
  NodeState m_inState;
  NodeState m_outState;
  float m_inProgress = 1, m_inWaitRate = 0, m_inRate = 0;
  float m_outProgress = 1, m_outWaitRate = 0, m_outRate = 0;
  bool m_outOverIn = true;
  // Until a path is chosen the node read from a text shows its link at once.
  bool m_pathChosen = false;
};

class StackPathNode : public PathNode {
  ORKA_GLYX_CLASS(StackPathNode)
 public:
  void setPath(Node* node, float inTime, float outTime, float inWaitTime, float outWaitTime,
               bool outOverIn) override;
  virtual void pushPath(System& system, Node* node, float inTime, float outTime, float inWaitTime,
                        float outWaitTime, bool outOverIn);
  virtual void popPath(float inTime, float outTime, float inWaitTime, float outWaitTime, bool outOverIn,
                       int count);
  size_t getStackSize() const { return m_stack.size(); }

 private:
  std::vector<Node*> m_stack;  // most recent last
};

// The timing fields the three path actions share.
struct PathTiming {
  float inTime = 1, outTime = 1, inWaitTime = 0, outWaitTime = 0;
  bool outOverIn = false;
  bool describe(FieldVisitor& visitor);
};

class SetPathAction : public Action {
  ORKA_GLYX_CLASS(SetPathAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Node* pathNode = nullptr;
  Node* destination = nullptr;
  PathTiming timing;
};

class PushPathAction : public Action {
  ORKA_GLYX_CLASS(PushPathAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Node* pathNode = nullptr;
  Node* destination = nullptr;
  PathTiming timing;
};

class PopPathAction : public Action {
  ORKA_GLYX_CLASS(PopPathAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Node* pathNode = nullptr;
  PathTiming timing;
};

}  // namespace orka::glyx
