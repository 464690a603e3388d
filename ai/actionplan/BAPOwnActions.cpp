#include "ai/actionplan/BAPOwnActions.h"

#include "ai/actionplan/BAPControlActions.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/bots/Bot.h"

namespace orka::ks::ai {

namespace {

bool done(bool& ok, bool& finished) {
  ok = true;
  finished = true;
  return true;
}

bool failOwn(bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

}  // namespace

BAPASense::BAPASense(std::unique_ptr<BAPCondition> sense, std::unique_ptr<BAPCondition> end, int32_t creator)
    : BAPStatement(creator, 0), m_sense(adoptCondition(std::move(sense), this)), m_end(adoptCondition(std::move(end), this)) {}

bool BAPASense::execute(IBot&, bool& ok, bool& finished) { return failOwn(ok, finished); }

bool BAPAUpdateVehicle::execute(IBot& bot, bool& ok, bool& finished) {
  if (auto* controlled = dynamic_cast<IControlledBot*>(&bot)) controlled->requestVehicleUpdate();
  return done(ok, finished);
}

bool BAPICTurnLock::execute(IBot& bot, bool& ok, bool& finished) {
  if (auto* controlled = dynamic_cast<IControlledBot*>(&bot)) controlled->setTurnLock(m_lock);
  return done(ok, finished);
}

BAPEvaluate::BAPEvaluate(std::unique_ptr<PlanDataObject> subject) : m_subject(std::move(subject)) {}
BAPEvaluate::~BAPEvaluate() = default;

bool BAPEvaluate::execute(IBot&, bool& ok, bool& finished) {
  if (m_subject) m_subject->update();
  return done(ok, finished);
}

BAPFinishedWrapper::BAPFinishedWrapper(BAPStatement* child, bool finishedValue)
    : m_child(child), m_finishedValue(finishedValue) {
  if (m_child && !m_child->take(this)) m_child = nullptr;
}

BAPFinishedWrapper::~BAPFinishedWrapper() { BotScript::destroy(this, m_child); }

bool BAPFinishedWrapper::execute(IBot& bot, bool& ok, bool& finished) {
  if (m_child) run(m_child, bot, ok, finished);
  finished = m_finishedValue;
  return true;
}

BAPARoll3d::BAPARoll3d(float first, float second, float third, std::unique_ptr<BAPCondition> end, uint32_t maskLow,
                       uint32_t maskHigh, int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_values{first, second, third},
      m_end(adoptCondition(std::move(end), this)) {}

bool BAPARoll3d::execute(IBot&, bool& ok, bool& finished) { return failOwn(ok, finished); }

}  // namespace orka::ks::ai
