#include "ai/actionplan/PlanPrinter.h"

#include <sstream>

#include "ai/actionplan/BAPCondition.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPTriggerView.h"
#include "ai/actionplan/BAPWrappers.h"

namespace orka::ks::ai {

namespace {
std::string typeName(BAPStatementType type) {
  std::ostringstream out;
  out << type;
  return out.str();
}
}  // namespace

PlanPrinter::PlanPrinter(const BAPStatement* plan, IBot& bot) : m_plan(plan), m_bot(&bot) {
  m_root.statement = m_plan;
  m_root.active = 1;
  build(m_root);
}

PlanPrinter::PlanPrinter(const BAPStatement* plan) : m_plan(plan), m_bot(nullptr) {
  m_root.statement = m_plan;
  m_root.active = 1;
  build(m_root);
}

PlanPrinter::~PlanPrinter() = default;

PlanPrinter::Node& PlanPrinter::addChild(Node& parent, const BAPStatement* statement, int32_t active) {
  auto child = std::make_unique<Node>();
  child->statement = statement;
  child->depth = parent.depth + 1;
  child->active = active;
  build(*child);
  parent.children.push_back(std::move(child));
  return *parent.children.back();
}

void PlanPrinter::build(Node& node) {
  // A wrapper shows as the statement it wraps.
  while (node.statement && node.statement->getType() == BAPSTInfoWrapper) {
    const auto* wrapper = dynamic_cast<const BAPInfoWrapper*>(node.statement);
    if (!wrapper) break;
    node.statement = wrapper->getWrapped();
  }
  const BAPStatement* statement = node.statement;
  if (!statement) return;
  const BAPStatementType type = statement->getType();
  node.text = typeName(type);
  if (const auto* parallel = dynamic_cast<const BAPFlowCParallel*>(statement)) {
    const int32_t active = node.active && !parallel->getLastFinished() ? 1 : 0;
    for (const BAPStatement* child : parallel->getChildren()) addChild(node, child, active);
  } else if (const auto* serial = dynamic_cast<const BAPFlowCSerial*>(statement)) {
    for (const BAPStatement* child : serial->getChildren())
      addChild(node, child, node.active && child == serial->getCurrent() ? 1 : 0);
  } else if (const auto* flowIf = dynamic_cast<const BAPFlowCIf*>(statement)) {
    node.text += "(If)";
    const BAPStatement* current = flowIf->getCurrentBranch();
    const bool thenActive = node.active && flowIf->getThen() == current;
    const bool elseActive = node.active && !thenActive && flowIf->getElse() == current;
    addChild(node, flowIf->getThen(), thenActive ? 1 : 0);
    auto label = std::make_unique<Node>();
    label->text = typeName(type) + "(Else)";
    label->depth = node.depth;
    node.children.push_back(std::move(label));
    addChild(node, flowIf->getElse(), elseActive ? 1 : 0);
  } else if (const auto* flowWhile = dynamic_cast<const BAPFlowCWhile*>(statement)) {
    addChild(node, flowWhile->getBody(), node.active);
  } else if (type == BAPSTTrigger || type == BAPSTTriggerContinously) {
    if (const auto* trigger = dynamic_cast<const BAPTriggerView*>(statement)) {
      BAPCondition* start = trigger->getStartCondition();
      node.text += std::string(" ") + (trigger->hasPressed() ? "Trig " : "NoTr ");
      if (m_bot) node.text += start && start->evaluate(*m_bot) ? "StrtT " : "StrtF ";
    }
  }
}

template <class Visit>
void PlanPrinter::walk(const Node& node, Visit&& visit) {
  visit(node);
  for (const auto& child : node.children) walk(*child, visit);
}

void PlanPrinter::collectTexts(std::vector<std::string>& out) const {
  walk(m_root, [&](const Node& node) { out.push_back(node.text); });
}

void PlanPrinter::collectDepths(std::vector<int32_t>& out) const {
  walk(m_root, [&](const Node& node) { out.push_back(node.depth); });
}

void PlanPrinter::collectActive(std::vector<int32_t>& out) const {
  walk(m_root, [&](const Node& node) { out.push_back(node.active); });
}

void PlanPrinter::collectStatements(std::vector<const BAPStatement*>& out) const {
  walk(m_root, [&](const Node& node) { out.push_back(node.statement); });
}

}  // namespace orka::ks::ai
