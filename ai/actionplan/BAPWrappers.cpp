#include "ai/actionplan/BAPWrappers.h"

#include <vector>

#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai {

BAPInfoWrapper::BAPInfoWrapper(BAPStatement* statement, int32_t creator)
    : BAPStatement(creator), m_statement(statement) {
  if (m_statement) m_statement->take(this);
}

BAPInfoWrapper::~BAPInfoWrapper() { BotScript::destroy(this, m_statement); }

bool BAPInfoWrapper::execute(IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPInfoWrapper", __LINE__);
  return run(m_statement, bot, ok, finished);
}

BAPInfoWrapperLocation::BAPInfoWrapperLocation(AIObjectHandle object, BAPStatement* statement, int32_t creator)
    : BAPInfoWrapper(statement, creator), object(object), isObject(true) {
  if (const AIObjectInformation* resolved = resolveAIObject(object)) position = resolved->getPosition();
}

// --- Weapon wrapper ---

BAPWeaponWrapper::BAPWeaponWrapper(int32_t valueId, PlanDataObject* countTarget, const PlanDataObject* weapon,
                                   int32_t keepRunning)
    : m_valueId(valueId), m_countTarget(countTarget), m_valueTarget(nullptr), m_weapon(weapon),
      m_keepRunning(keepRunning) {
  if (valueId != c_rounds) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unknown integer valueId";
}

BAPWeaponWrapper::BAPWeaponWrapper(int32_t valueId, FloatTarget valueTarget, const PlanDataObject* weapon,
                                   int32_t keepRunning)
    : m_valueId(valueId), m_countTarget(nullptr), m_valueTarget(valueTarget.object), m_weapon(weapon),
      m_keepRunning(keepRunning) {
  if (valueId != c_stateValue) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unknown float valueId";
}

bool BAPWeaponWrapper::execute(IBot& /*bot*/, bool& ok, bool& finished) {
  const AIWeaponData* weapon = m_weapon ? m_weapon->weapon : nullptr;
  // A target the form did not set is left alone.
  if (m_valueId == c_rounds) {
    if (m_countTarget && weapon) {
      const std::vector<int32_t> magazines = weapon->getMagazines();
      m_countTarget->count = magazines.empty() ? 0 : magazines.front();
    }
  } else if (m_valueId == c_stateValue) {
    if (m_valueTarget && weapon) m_valueTarget->value = weapon->getStateValue();
  } else {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unknown valueId";
  }
  ok = true;
  finished = m_keepRunning == 0;
  return true;
}

}  // namespace orka::ks::ai
