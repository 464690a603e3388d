#include "ai/planinterpreter/BAPInterpreter.h"

#include "ai/planinterpreter/BAPStatement.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/bots/Bot.h"
#include "ai/planinterpreter/PlanTracer.h"

namespace orka::ks::ai {

bool IBAPInterpreter::interpretScript(BotScript* script, IBot& bot, bool& ok, bool& finished) {
  if (BAPStatement* statement = script ? script->asStatement() : nullptr) return interpret(statement, bot, ok, finished);
  if (!script) {
    ok = false;
    finished = true;
    return false;
  }
  return script->execute(bot, ok, finished);
}

bool BAPControlEntry::execute(BAPStatement& /*statement*/, IBot& /*bot*/, bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

namespace {
// The masks hold one bit per type.
constexpr int c_maskBits = 32;
}  // namespace

BAPInterpreter::BAPInterpreter(int nStatementTypes)
    : m_nTypes(nStatementTypes > 0 ? (nStatementTypes < c_maskBits ? nStatementTypes : c_maskBits) : 0),
      m_entries(size_t(m_nTypes) * c_levels, nullptr) {}

bool BAPInterpreter::interpret(BAPStatement* statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/BAPInterpreter", __LINE__);
  // A bot that has lost what it plays (or has just got it back) holds its plan.
  if (bot.checkEquipmentLost()) {
    ok = true;
    finished = false;
    return true;
  }
  if (!statement) {
    ok = false;
    finished = true;
    return false;
  }
  const int type = statement->getType();
  PlanTracer* tracer = bot.getPlanTracer();
  if (tracer) {
    tracer->beginStatement(statement);
    tracer->report(tracer->getDetailCap(), statement, 0, bot.getBotIndex());
  }
  const int level = bot.getLodLevel();
  bool result = false;
  // A level outside the three columns counts as unhandled.
  if (type >= 0 && type < m_nTypes && level >= 0 && level < c_levels && isHandled(type, level)) {
    BAPControlEntry* entry = slot(type, level);
    result = entry ? entry->execute(*statement, bot, ok, finished) : statement->execute(bot, ok, finished);
  } else {
    finished = true;
    ok = false;
  }
  // A tracer switched off while the statement ran is not touched again.
  if (tracer && bot.getPlanTracer() == tracer) {
    tracer->report(tracer->getDetailCap(), statement, 1, bot.getBotIndex());
    if (finished || !ok || !result) tracer->endStatement(statement);
  }
  return result;
}

bool BAPInterpreter::addEntryAllLevels(BAPControlEntry* entry) { return addEntry(BLLFull, entry); }

bool BAPInterpreter::addEntry(BotLodLevel level, BAPControlEntry* entry) {
  if (!entry) return false;
  const int type = entry->getStatementType();
  if (type < 0 || type >= m_nTypes || level < 0) return false;
  if (level >= c_levels) return true;
  if (slot(type, level)) return false;
  for (int l = level; l < c_levels; ++l) {
    if (slot(type, l)) break;
    slot(type, l) = entry;
    m_masks[size_t(l)] |= 1u << uint32_t(type);
  }
  return true;
}

bool BAPInterpreter::removeEntry(BotLodLevel level, BAPControlEntry* entry) {
  if (!entry) return false;
  const int type = entry->getStatementType();
  if (type < 0 || type >= m_nTypes || level < 0) return false;
  if (level >= c_levels) return true;
  for (int l = level; l < c_levels; ++l)
    if (slot(type, l) == entry) {
      slot(type, l) = nullptr;
      m_masks[size_t(l)] &= ~(1u << uint32_t(type));
    }
  return true;
}

bool BAPInterpreter::activateDefault(BAPStatementType type, BotLodLevel level) {
  if (type < 0 || type >= m_nTypes || level < 0) return false;
  if (level >= c_levels) return true;
  if (slot(type, level)) return false;
  for (int l = level; l < c_levels; ++l) {
    if (slot(type, l)) break;
    m_masks[size_t(l)] |= 1u << uint32_t(type);
  }
  return true;
}

uint32_t BAPInterpreter::getLevelMask(BotLodLevel level) const {
  return level >= 0 && level < c_levels ? m_masks[size_t(level)] : 0u;
}

BAPControlEntry* BAPInterpreter::getEntry(BAPStatementType type, BotLodLevel level) const {
  return type >= 0 && type < m_nTypes && level >= 0 && level < c_levels ? slot(type, level) : nullptr;
}

bool BAPInterpreter::isDefaultActive(BAPStatementType type, BotLodLevel level) const {
  return type >= 0 && type < m_nTypes && level >= 0 && level < c_levels && isHandled(type, level) &&
         !slot(type, level);
}

}  // namespace orka::ks::ai
