#include "ai/actionplan/BAPStatements.h"

#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/bots/Bot.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai {

BAPFlowCWait::BAPFlowCWait(BAPCondition* condition, int32_t creator) : BAPStatement(creator), m_condition(condition) {
  if (m_condition) m_condition->take(this);
}

BAPFlowCWait::~BAPFlowCWait() { BAPCondition::destroy(this, m_condition); }

bool BAPFlowCWait::execute(IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPFlowCWait", __LINE__);
  ok = true;
  finished = m_condition && m_condition->evaluate(bot);
  return true;
}

BAPFlowCEnd::BAPFlowCEnd(int32_t creator, int32_t mode, BAPCondition* condition)
    : BAPStatement(creator), m_mode(mode), m_condition(condition) {
  if (m_condition) m_condition->take(this);
}

BAPFlowCEnd::~BAPFlowCEnd() { BAPCondition::destroy(this, m_condition); }

bool BAPFlowCEnd::execute(IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPFlowCEnd", __LINE__);
  switch (m_mode) {
    case 0:
      if (m_condition && !m_condition->evaluate(bot)) {
        ok = true;
        finished = false;
      } else {
        ok = false;
        finished = true;
      }
      break;
    case 1:
    case 2:
      if (m_condition) {
        const bool holds = m_condition->evaluate(bot);
        ok = true;
        finished = m_mode == 1 ? holds : !holds;
      } else {
        ok = false;
        finished = m_mode == 1;
      }
      break;
    default:
      break;
  }
  return true;
}

BAPNotifyBot::BAPNotifyBot(int32_t kind, const PlanDataObject* amount, const PlanDataObject* object)
    : m_kind(kind), m_amount(amount), m_object(object) {}

bool BAPNotifyBot::execute(IBot& bot, bool& ok, bool& finished) {
  if (m_kind != 0)
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unkown type";
  else if (m_object && m_amount)
    bot.addShotsAt(m_object->handle, m_amount->count);
  ok = true;
  finished = true;
  return true;
}

bool BAPICChangeVehicle::execute(IBot& bot, bool& ok, bool& finished) {
  bot.setVehicleToChangeTo(m_vehicle);
  ok = true;
  finished = true;
  return true;
}

bool BAPICScout::execute(IBot& bot, bool& ok, bool& finished) {
  bot.setScoutFlag();
  ok = true;
  finished = true;
  return true;
}

}  // namespace orka::ks::ai
