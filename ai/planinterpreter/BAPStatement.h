#pragma once
// The base of all plan statements: the inputs a statement drives, the value
// its builder gave it, its type, and whether it is a flow (it runs other
// statements or only bookkeeps) or a control action that an interpreter entry
// turns into inputs.
#include <cstdint>
#include <string>

#include "ai/planinterpreter/BotScript.h"
#include "ai/bot/core/AIEnumerations.h"

namespace orka::ks::ai {

class IBAPInterpreter;

class BAPStatement : public BotScript {
 public:
  ~BAPStatement() override = default;
  BAPStatement* asStatement() final { return this; }

  // Bit n: the player input of id n.
  virtual uint64_t getMask() const { return m_mask; }
  virtual BAPStatementType getType() const = 0;
  virtual bool isFlow() const = 0;
  // Replaces the text with a one-line description.
  virtual void getDebugText(std::string& text) const { text = "Standard debug."; }

  int32_t getCreator() const { return m_creator; }

 protected:
  explicit BAPStatement(int32_t creator = 0, uint64_t mask = 0) : m_mask(mask), m_creator(creator) {}
  void setMask(uint64_t mask) { m_mask = mask; }

  // Runs a child through the bot's interpreter, so that the entry for the
  // child's type and the bot's level does the work. Without an interpreter
  // the child fails (ok false, finished true) and the answer is false.
  static bool run(BAPStatement* child, IBot& bot, bool& ok, bool& finished);

 private:
  uint64_t m_mask;
  int32_t m_creator;
};

// Whether statements of the type are flows; the classes answer from it.
bool isFlowType(BAPStatementType type);

}  // namespace orka::ks::ai
