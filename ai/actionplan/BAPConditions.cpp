#include "ai/actionplan/BAPConditions.h"

#include <new>
#include <vector>

#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

namespace {

float clockNow() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->now() : 0.0f;
}

const AIWeaponData* weaponOf(const PlanDataObject* holder) { return holder ? holder->weapon : nullptr; }

}  // namespace

// --- Compounds ---

BAPConCompound::~BAPConCompound() {
  for (BAPCondition* part : m_parts) BAPCondition::destroy(this, part);
}

int32_t BAPConCompound::addCondition(BAPCondition* condition) {
  if (condition) condition->take(this);
  m_parts.push_back(condition);
  return int32_t(m_parts.size());
}

bool BAPConAnd::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConAnd", __LINE__);
  for (BAPCondition* part : m_parts)
    if (part && !part->evaluate(bot)) return false;
  return true;
}

BAPConOr::BAPConOr(const ConditionList& conditions) {
  for (BAPCondition* condition : conditions) BAPConCompound::addCondition(condition);
}

bool BAPConOr::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConOr", __LINE__);
  for (BAPCondition* part : m_parts)
    if (part && part->evaluate(bot)) return true;
  return false;
}

BAPConNot::BAPConNot(BAPCondition* condition) { BAPConCompound::addCondition(condition); }

BAPConNot::BAPConNot(const ConditionList& conditions) {
  if (!conditions.empty()) BAPConCompound::addCondition(conditions.front());
}

int32_t BAPConNot::addCondition(BAPCondition* condition) {
  if (!m_parts.empty()) return int32_t(m_parts.size());
  return BAPConCompound::addCondition(condition);
}

bool BAPConNot::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConNot", __LINE__);
  BAPCondition* part = m_parts.empty() ? nullptr : m_parts.front();
  return !(part && part->evaluate(bot));
}

// --- Shared result ---

BAPConSharedResult::BAPConSharedResult(BAPCondition* condition) : m_cell(new Cell), m_condition(condition) {
  if (m_condition) m_condition->take(this);
}

BAPConSharedResult::BAPConSharedResult(Cell* cell) : m_cell(cell) { ++m_cell->references; }

BAPConSharedResult::~BAPConSharedResult() {
  BAPCondition::destroy(this, m_condition);
  if (--m_cell->references == 0) delete m_cell;
}

bool BAPConSharedResult::evaluate(IBot& bot) {
  if (m_condition) m_cell->result = m_condition->evaluate(bot);
  return m_cell->result;
}

BAPConSharedResult* BAPConSharedResult::share() {
  return checkAllocation(new (std::nothrow) BAPConSharedResult(m_cell));
}

// --- Time ---

BAPConTime::BAPConTime(float duration, bool keepCadence, bool started)
    : m_endTime(clockNow() + duration), m_duration(duration), m_started(started), m_keepCadence(keepCadence) {}

bool BAPConTime::evaluate(IBot& /*bot*/) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConTime", __LINE__);
  const float now = clockNow();
  if (!m_started) {
    m_endTime = now + m_duration;
    m_started = true;
  }
  if (now < m_endTime) return false;
  m_endTime = (m_keepCadence ? m_endTime : now) + m_duration;
  return true;
}

// --- Hysteresis ---

BAPConValueHysteresis::BAPConValueHysteresis(const PlanDataObject* source, float limit)
    : BAPConValueHysteresis(source, limit, limit) {}

BAPConValueHysteresis::BAPConValueHysteresis(const PlanDataObject* source, float upper, float lower)
    : m_source(source), m_upper(upper), m_lower(lower) {}

bool BAPConValueHysteresis::evaluate(IBot& /*bot*/) {
  const AIWeaponData* weapon = weaponOf(m_source);
  const float x = weapon ? weapon->getStateValue() : 0.0f;
  if (!m_latched) {
    if (x < m_upper) return true;
    m_latched = true;
    return false;
  }
  if (x <= m_lower) {
    m_latched = false;
    return true;
  }
  return false;
}

// --- Magazine ---

BAPConWeaponMagAmmo::BAPConWeaponMagAmmo(const PlanDataObject* weapon, const PlanDataObject* amount, bool differs)
    : m_weapon(weapon), m_differs(differs), m_amount(amount) {}

bool BAPConWeaponMagAmmo::evaluate(IBot& /*bot*/) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConWeaponMagAmmo", __LINE__);
  const AIWeaponData* weapon = weaponOf(m_weapon);
  // A missing weapon counts as one without ammunition data.
  const int32_t n = weapon ? weapon->getMagazineCount() : -1;
  const int32_t a = m_amount ? m_amount->count : 0;
  if (n == 0) return m_differs ? a != 0 : true;
  if (n < 0) return false;
  const std::vector<int32_t> magazines = weapon->getMagazines();
  const int32_t r = magazines.empty() ? -1 : magazines.front();
  if (m_differs) return r != a;
  return r >= 0 && r <= a;
}

// --- Path ---

bool BAPConPathComplete::evaluate(IBot& bot) { return bot.isPathComplete(); }

}  // namespace orka::ks::ai
