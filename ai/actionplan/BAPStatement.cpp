#include "ai/planinterpreter/BAPStatement.h"

#include "ai/actionplan/PlanPools.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "ai/bot/bots/Bot.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai {

bool BAPStatement::run(BAPStatement* child, IBot& bot, bool& ok, bool& finished) {
  IBAPInterpreter* interpreter = bot.getInterpreter();
  if (!interpreter) {
    ok = false;
    finished = true;
    return false;
  }
  return interpreter->interpret(child, bot, ok, finished);
}

bool isFlowType(BAPStatementType type) {
  switch (type) {
    case BAPSTAimAt:
    case BAPSTMoveTo:
    case BAPSTMoveToDirection:
    case BAPSTMoveToObject:
    case BAPSTTrigger:
    case BAPSTTriggerContinously:
    case BAPSTResetControls:
    case BAPSTSense:
    case BAPSTLookAt:
    case BAPSTTurn:
    case BAPSTRoll3d:
    case BAPSTSoldierPose:
      return false;
    default:
      return true;
  }
}

void reportUnallowedDelete() {
  ORKA_LOG_AT(tes2::DTAssert, "AIUtils/MemoryPool", 0, "") << "Unallowed delete.";
}

}  // namespace orka::ks::ai
