#pragma once
// A node of a bot-script tree: a flow, a command or a statement updater. The
// compile stack of the script system asks the four closing predicates; the
// executor calls execute and getChild. A statement owns its children.
#include <cstdint>
#include <memory>
#include <string>

namespace orka::ks::ai {

enum ScriptStatementKind : int32_t { SSKCommand = 0, SSKFlow = 1, SSKUpdater = 2 };

class ScriptStatement {
 public:
  ScriptStatement() = default;
  virtual ~ScriptStatement() = default;
  ScriptStatement(const ScriptStatement&) = delete;
  ScriptStatement& operator=(const ScriptStatement&) = delete;

  virtual ScriptStatementKind getKind() const = 0;
  // Has what it needs to run.
  virtual bool isReadyToClose() const = 0;
  // Takes no further input.
  virtual bool isFull() const = 0;
  virtual bool acceptsChild() const { return false; }
  // Takes the statement as its next child; false (child untouched) when it has no room.
  virtual bool addChild(std::unique_ptr<ScriptStatement>& /*child*/) { return false; }
  // One step. pop: finished, take it off; stop: no more work on this stack
  // this frame; ok false: an error; childIndex: the child to push, -1 none;
  // message: replaced when the statement reports something.
  virtual void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) = 0;
  // 0 for flows, -1 for the others.
  virtual int32_t getReserved() const { return -1; }
  virtual ScriptStatement* getChild(int32_t /*index*/) const { return nullptr; }
  // The walk over the children: the iterator ends at -1.
  virtual ScriptStatement* firstChild(int32_t& iterator) const {
    iterator = -1;
    return nullptr;
  }
  virtual ScriptStatement* nextChild(int32_t& iterator) const {
    iterator = -1;
    return nullptr;
  }
  // The flow, command or updater type.
  virtual int32_t getSubtype() const = 0;

  bool isFlow() const { return getKind() == SSKFlow; }

  bool hasBreakPoint = false;
};

}  // namespace orka::ks::ai
