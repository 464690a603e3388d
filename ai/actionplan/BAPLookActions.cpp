#include "ai/actionplan/BAPLookActions.h"

#include "ai/actionplan/BAPControlActions.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/bots/Bot.h"

namespace orka::ks::ai {

using tes2::Vec3;

Vec3 directionToObject(IControlledBot* bot, AIObjectHandle target, bool& valid) {
  ObjectPlace goal, own;
  if (!bot || !bot->getPlace(target, goal) || !bot->getPlace(bot->getObjectHandle(), own)) {
    valid = false;
    return {1.0f, 0.0f, 0.0f};
  }
  valid = true;
  return goal.position - own.position;
}

// --- look ---

BAPALookBase::BAPALookBase(float lookParameter, std::unique_ptr<BAPCondition> end, uint32_t maskLow,
                           uint32_t maskHigh, int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_end(adoptCondition(std::move(end), this)),
      m_lookParameter(lookParameter) {}

bool BAPALookBase::execute(IBot&, bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

Vec3 BAPALook::getLookTarget(Vec3& direction, bool& valid) {
  valid = true;
  direction = m_direction;
  return direction;
}

BAPALookAhead::BAPALookAhead(IBot* bot, float lookParameter, std::unique_ptr<BAPCondition> end, uint32_t maskLow,
                             uint32_t maskHigh, int32_t creator)
    : BAPALookBase(lookParameter, std::move(end), maskLow, maskHigh, creator),
      m_bot(asControlled(bot)),
      m_object(m_bot ? m_bot->getObjectHandle() : c_noAIObjectHandle) {}

Vec3 BAPALookAhead::getLookTarget(Vec3& direction, bool& valid) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPALookAhead", __LINE__);
  ObjectPlace place;
  valid = m_bot && m_bot->getPlace(m_object, place);
  direction = valid ? place.forward : Vec3();
  return direction;
}

BAPALookAtObject::BAPALookAtObject(IBot* bot, AIObjectHandle target, float lookParameter,
                                   std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                                   int32_t creator)
    : BAPALookBase(lookParameter, std::move(end), maskLow, maskHigh, creator),
      m_bot(asControlled(bot)),
      m_target(target) {}

Vec3 BAPALookAtObject::getLookTarget(Vec3& direction, bool& valid) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPALookAtObject", __LINE__);
  direction = directionToObject(m_bot, m_target, valid);
  return direction;
}

// --- turn ---

BAPATurnBase::BAPATurnBase(float tolerance, std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                           int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_end(adoptCondition(std::move(end), this)),
      m_tolerance(tolerance) {}

bool BAPATurnBase::execute(IBot&, bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

Vec3 BAPATurn::getTurnTarget(Vec3& direction, bool& valid) {
  valid = true;
  direction = m_direction;
  return direction;
}

BAPATurnTowardsObject::BAPATurnTowardsObject(IBot* bot, AIObjectHandle target, float tolerance,
                                             std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                                             int32_t creator)
    : BAPATurnBase(tolerance, std::move(end), maskLow, maskHigh, creator), m_bot(asControlled(bot)), m_target(target) {}

Vec3 BAPATurnTowardsObject::getTurnTarget(Vec3& direction, bool& valid) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPATurnTowardsObject", __LINE__);
  direction = directionToObject(m_bot, m_target, valid);
  return direction;
}

}  // namespace orka::ks::ai
