#pragma once
// The small builders the fire plans share: every node made without throwing
// (a failed allocation is logged and the node left out), compounds and flows
// that take the parts that could be made, and free the rest when they could
// not be made themselves.
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/planinterpreter/BotScript.h"
#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai::fireplan {

inline constexpr float c_degree = 3.14159265f / 180.0f;

template <class T, class... Args>
T* fireNode(Args&&... args) {
  return checkAllocation(new (std::nothrow) T(std::forward<Args>(args)...));
}

template <class T, class... Args>
std::unique_ptr<BAPCondition> fireCondition(Args&&... args) {
  return std::unique_ptr<BAPCondition>(fireNode<T>(std::forward<Args>(args)...));
}

// The compound with the parts that could be made.
template <class Compound>
BAPCondition* fireCompound(std::initializer_list<BAPCondition*> parts) {
  Compound* result = fireNode<Compound>();
  for (BAPCondition* part : parts) {
    if (!part) continue;
    if (result)
      result->addCondition(part);
    else
      delete part;
  }
  return result;
}

inline BAPCondition* fireNot(BAPCondition* part) {
  if (!part) return nullptr;
  BAPConNot* result = fireNode<BAPConNot>(part);
  if (!result) delete part;
  return result;
}

template <class Flow>
Flow* fireFlow(Flow* made, std::initializer_list<BAPStatement*> children) {
  for (BAPStatement* child : children) {
    if (!child) continue;
    if (made)
      made->addStatement(child);
    else
      BotScript::destroy(nullptr, child);
  }
  return made;
}

// testEveryStep false: the test is made once, when the flow starts.
inline BAPStatement* fireIf(BAPCondition* test, BAPStatement* then, BAPStatement* otherwise, int32_t creator,
                            bool testEveryStep = true) {
  BAPFlowCIf* result = fireNode<BAPFlowCIf>(test, then, otherwise, creator, testEveryStep);
  if (!result) {
    delete test;
    BotScript::destroy(nullptr, then);
    BotScript::destroy(nullptr, otherwise);
  }
  return result;
}

// A while flow; testOnlyAfterBody false tests before every step of the body.
inline BAPStatement* fireWhile(BAPCondition* test, BAPStatement* body, int32_t creator, bool testOnlyAfterBody) {
  BAPFlowCWhile* result = fireNode<BAPFlowCWhile>(test, body, testOnlyAfterBody, creator);
  if (!result) {
    delete test;
    BotScript::destroy(nullptr, body);
  }
  return result;
}

}  // namespace orka::ks::ai::fireplan
