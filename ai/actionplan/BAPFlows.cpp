#include "ai/actionplan/BAPFlows.h"

#include "ai/bot/core/AIBreadcrumbs.h"

namespace orka::ks::ai {

namespace {
template <class Node>
Node* takeNode(const void* owner, Node* node) {
  if (node) node->take(owner);
  return node;
}
}  // namespace

BAPListFlow::~BAPListFlow() {
  for (BAPStatement* child : m_children) BotScript::destroy(this, child);
}

// A statement its builder could not make (null) is left out.
void BAPListFlow::addStatement(BAPStatement* statement) {
  if (statement) m_children.push_back(takeNode(this, statement));
}

// --- Serial ---

BAPFlowCSerial::BAPFlowCSerial(int32_t creator) : BAPListFlow(creator) {}

BAPFlowCSerial::BAPFlowCSerial(const StatementList& statements, int32_t creator) : BAPListFlow(creator) {
  m_children.reserve(statements.size());
  for (BAPStatement* statement : statements)
    if (statement) m_children.push_back(takeNode(this, statement));
}

void BAPFlowCSerial::addStatement(BAPStatement* statement) {
  BAPListFlow::addStatement(statement);
  m_current = 0;
}

const BAPStatement* BAPFlowCSerial::getCurrent() const {
  return m_current < m_children.size() ? m_children[m_current] : nullptr;
}

uint64_t BAPFlowCSerial::getMask() const {
  const BAPStatement* current = getCurrent();
  return current ? current->getMask() : 0;
}

bool BAPFlowCSerial::execute(IBot& bot, bool& ok, bool& finished) {
  if (m_current >= m_children.size()) {
    ok = true;
    finished = true;
    m_current = 0;
    return true;
  }
  run(m_children[m_current], bot, ok, finished);
  if (!finished) return true;
  // The next child runs at the next step; ok stays as the finished child wrote it.
  if (++m_current < m_children.size()) {
    finished = false;
    return true;
  }
  m_current = 0;
  return true;
}

// --- Parallel ---

BAPFlowCParallel::BAPFlowCParallel(int32_t creator, bool allMustFinish)
    : BAPListFlow(creator), m_allMustFinish(allMustFinish) {}

void BAPFlowCParallel::addStatement(BAPStatement* statement) {
  BAPListFlow::addStatement(statement);
  if (statement) setMask(getMask() | statement->getMask());
}

bool BAPFlowCParallel::execute(IBot& bot, bool& ok, bool& finished) {
  ok = true;
  finished = m_allMustFinish;
  uint64_t claimed = 0;
  for (BAPStatement* child : m_children) {
    const uint64_t mask = child->getMask();
    // The first child in list order that drives an input has it for the step.
    if (mask & claimed) continue;
    claimed |= mask;
    // Each child starts from the flags the bot gives a plan's root.
    bool childOk = true;
    bool childFinished = false;
    run(child, bot, childOk, childFinished);
    ok = ok && childOk;
    finished = m_allMustFinish ? (finished && childFinished) : (finished || childFinished);
    m_lastFinished = childFinished;
  }
  return true;
}

// --- If ---

BAPFlowCIf::BAPFlowCIf(BAPCondition* condition, BAPStatement* thenBranch, BAPStatement* elseBranch, int32_t creator,
                       bool testEveryStep)
    : BAPFlow(creator),
      m_condition(takeNode(this, condition)),
      m_then(takeNode(this, thenBranch)),
      m_else(takeNode(this, elseBranch)),
      m_testEveryStep(testEveryStep) {}

BAPFlowCIf::~BAPFlowCIf() {
  BAPCondition::destroy(this, m_condition);
  BotScript::destroy(this, m_then);
  BotScript::destroy(this, m_else);
}

uint64_t BAPFlowCIf::getMask() const {
  return (m_then ? m_then->getMask() : 0) | (m_else ? m_else->getMask() : 0);
}

void BAPFlowCIf::getDebugText(std::string& text) const {
  if (m_current)
    text = std::string("If, currently executing ") + (m_current == m_then ? "Then" : "Else") + " block...";
  else
    text = "If, now about to test condition...";
}

bool BAPFlowCIf::execute(IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPFlowCIf", __LINE__);
  if (m_testEveryStep || !m_current) m_current = m_condition && m_condition->evaluate(bot) ? m_then : m_else;
  if (!m_current) {
    ok = true;
    finished = true;
    return true;
  }
  run(m_current, bot, ok, finished);
  if (finished) m_current = nullptr;
  return true;
}

// --- While ---

BAPFlowCWhile::BAPFlowCWhile(BAPCondition* condition, BAPStatement* body, int32_t creator)
    : BAPFlowCWhile(condition, body, true, creator) {}

BAPFlowCWhile::BAPFlowCWhile(BAPCondition* condition, BAPStatement* body, bool testOnlyAfterBody, int32_t creator)
    : BAPStatement(creator),
      m_condition(takeNode(this, condition)),
      m_body(takeNode(this, body)),
      m_testOnlyAfterBody(testOnlyAfterBody) {}

BAPFlowCWhile::~BAPFlowCWhile() {
  BAPCondition::destroy(this, m_condition);
  BotScript::destroy(this, m_body);
}

bool BAPFlowCWhile::execute(IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPFlowCWhile", __LINE__);
  // A new run of the While starts with a test: the flag stays set.
  if (m_testNextStep && !(m_condition && m_condition->evaluate(bot))) {
    ok = true;
    finished = true;
    return true;
  }
  run(m_body, bot, ok, finished);
  m_testNextStep = m_testOnlyAfterBody ? finished : true;
  finished = false;
  return true;
}

}  // namespace orka::ks::ai
