#include "ai/planinterpreter/PlanTracer.h"

#include <algorithm>
#include <string>

#include "ai/planinterpreter/BAPStatement.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai {

void PlanTracer::report(int32_t levelLimit, const BAPStatement* statement, int32_t phase, int32_t botIndex) {
  const auto& table = phase == 0 ? m_before : m_after;
  auto found = table.find(statement);
  if (found == table.end() || !statement) return;
  const Rule& rule = found->second;
  if (rule.botFilter != -1 && rule.botFilter != botIndex) return;
  const int32_t level = std::min({rule.detail, levelLimit, m_detailCap});
  if (level != 2) return;
  std::string text;
  statement->getDebugText(text);
  ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << text;
}

void PlanTracer::clear() {
  m_before.clear();
  m_after.clear();
}

void PlanTracer::beginStatement(const BAPStatement* statement) {
  if (std::find(m_running.begin(), m_running.end(), statement) == m_running.end()) m_running.push_back(statement);
}

bool PlanTracer::isRunning(const BAPStatement* statement) const {
  return std::find(m_running.begin(), m_running.end(), statement) != m_running.end();
}

bool PlanTracer::endStatement(const BAPStatement* statement) {
  auto found = std::find(m_running.begin(), m_running.end(), statement);
  if (found == m_running.end()) return false;
  m_running.erase(found);
  return true;
}

void PlanTracer::setRule(int32_t phase, const BAPStatement* statement, Rule rule) {
  (phase == 0 ? m_before : m_after)[statement] = rule;
}

}  // namespace orka::ks::ai
