#pragma once
// A plan as the printer shows it, a line a node indented two spaces a level:
// the form the plan tests compare with their expected trees.
#include <cstdint>
#include <string>
#include <vector>

#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPrinter.h"

namespace orka::ks::ai::test {

inline std::vector<std::string> printedLines(const BotScript* plan, IBot& bot) {
  PlanPrinter printer(dynamic_cast<const BAPStatement*>(plan), bot);
  std::vector<std::string> texts;
  std::vector<int32_t> depths;
  printer.collectTexts(texts);
  printer.collectDepths(depths);
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = std::string(size_t(2 * depths[i]), ' ') + texts[i];
  return texts;
}

}  // namespace orka::ks::ai::test
