// Statements run through the real console as a player with full access types
// them, each checked against its answer: a result, or an error's text after
// "Error: ".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"

namespace orka::ks::ai::test {

class ConsoleSteps {
 public:
  struct Step {
    const char* statement;
    const char* answer;
  };

  std::string run(const std::string& statement) {
    std::string result;
    const int code = shell.execute(statement, result, tes2::c_totalAccess);
    return code == tes2::io::OldConsole::ResultError ? "Error: " + result : result;
  }
  void expectAnswers(const std::vector<Step>& steps) {
    for (const Step& step : steps) EXPECT_EQ(run(step.statement), step.answer) << step.statement;
  }

  tes2::io::OldConsole shell;
};

}  // namespace orka::ks::ai::test
