#pragma once
// The six flows of a bot script. If, When, While and Serial tell a first visit
// in a frame (time later than the last one stored) from control coming back
// from a child in the same frame. Progress lives in the flow itself, so all
// runs of one script share it. Children are owned.
#include <memory>
#include <utility>
#include <vector>

#include "ai/actionplan/ScriptStatement.h"
#include "ai/actionplan/ScriptTypes.h"

namespace orka::ks::ai {

class ScriptVariable;
class ScriptSubroutine;

class ScriptFlow : public ScriptStatement {
 public:
  explicit ScriptFlow(ScriptFlowType type) : m_type(type) {}
  ScriptStatementKind getKind() const override { return SSKFlow; }
  int32_t getReserved() const override { return 0; }
  int32_t getSubtype() const override { return m_type; }
  // Null for an unknown type.
  static ScriptFlow* create(ScriptFlowType type);

 protected:
  // True (and time stored) on the first visit of a frame.
  bool firstVisit(float time);

 private:
  ScriptFlowType m_type;
  float m_lastExecution = -1e9f;
};

// If, When and While test a variable of the script.
class ScriptConditionalFlow : public ScriptFlow {
 public:
  using ScriptFlow::ScriptFlow;
  // Null clears it.
  void setConditional(ScriptVariable* conditional) { m_conditional = conditional; }
  ScriptVariable* getConditional() const { return m_conditional; }

 protected:
  bool conditionTrue() const;
  ScriptVariable* m_conditional = nullptr;
};

class ScriptFlowIf final : public ScriptConditionalFlow {
 public:
  ScriptFlowIf() : ScriptConditionalFlow(SFTIf) {}
  bool isReadyToClose() const override { return m_conditional && (m_then || m_else); }
  bool isFull() const override { return m_conditional && m_then && m_else; }
  bool acceptsChild() const override { return !m_then || !m_else; }
  bool addChild(std::unique_ptr<ScriptStatement>& child) override;
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;
  ScriptStatement* getChild(int32_t index) const override;
  ScriptStatement* firstChild(int32_t& iterator) const override;
  ScriptStatement* nextChild(int32_t& iterator) const override;
  // The branches change places, an empty one too.
  void negate() { std::swap(m_then, m_else); }

 private:
  std::unique_ptr<ScriptStatement> m_then;
  std::unique_ptr<ScriptStatement> m_else;
};

// When and While: a conditional and one child.
class ScriptSingleChildFlow : public ScriptConditionalFlow {
 public:
  using ScriptConditionalFlow::ScriptConditionalFlow;
  bool isReadyToClose() const override { return m_conditional && m_child; }
  bool isFull() const override { return isReadyToClose(); }
  bool acceptsChild() const override { return !m_child; }
  bool addChild(std::unique_ptr<ScriptStatement>& child) override;
  ScriptStatement* getChild(int32_t index) const override { return index == 0 ? m_child.get() : nullptr; }
  ScriptStatement* firstChild(int32_t& iterator) const override;

 protected:
  // Both present; else the error is set. name: "When" or "While".
  bool complete(bool& pop, bool& stop, bool& ok, std::string& message, const char* name) const;
  std::unique_ptr<ScriptStatement> m_child;
};

class ScriptFlowWhen final : public ScriptSingleChildFlow {
 public:
  ScriptFlowWhen() : ScriptSingleChildFlow(SFTWhen) {}
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;

 private:
  // Never cleared: the child runs at most once in the When's life.
  bool m_fired = false;
};

class ScriptFlowWhile final : public ScriptSingleChildFlow {
 public:
  ScriptFlowWhile() : ScriptSingleChildFlow(SFTWhile) {}
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;
};

// Parallel and Serial: a list of children, started in order.
class ScriptListFlow : public ScriptFlow {
 public:
  using ScriptFlow::ScriptFlow;
  bool isReadyToClose() const override { return m_children.size() >= 2; }
  bool isFull() const override { return isReadyToClose(); }
  bool acceptsChild() const override { return true; }
  bool addChild(std::unique_ptr<ScriptStatement>& child) override;
  ScriptStatement* getChild(int32_t index) const override;
  ScriptStatement* firstChild(int32_t& iterator) const override;
  ScriptStatement* nextChild(int32_t& iterator) const override;

 protected:
  std::vector<std::unique_ptr<ScriptStatement>> m_children;
  int32_t m_next = 0;
};

class ScriptFlowParallel final : public ScriptListFlow {
 public:
  ScriptFlowParallel() : ScriptListFlow(SFTParallel) {}
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;
};

class ScriptFlowSerial final : public ScriptListFlow {
 public:
  ScriptFlowSerial() : ScriptListFlow(SFTSerial) {}
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;
};

// Runs a subroutine's script on a stack of its own.
class ScriptFlowCall final : public ScriptFlow {
 public:
  ScriptFlowCall() : ScriptFlow(SFTCall) {}
  bool isReadyToClose() const override { return m_subroutine != nullptr; }
  bool isFull() const override { return isReadyToClose(); }
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;
  void setSubroutine(ScriptSubroutine* subroutine) { m_subroutine = subroutine; }
  ScriptSubroutine* getSubroutine() const { return m_subroutine; }

 private:
  ScriptSubroutine* m_subroutine = nullptr;
  std::vector<ScriptStatement*> m_stack;
  bool m_running = false;  // inside its subroutine: a call back into it would run its stack within itself
};

}  // namespace orka::ks::ai
