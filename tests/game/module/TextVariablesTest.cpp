// The vars commands through a console: a store of named texts apart from the
// console's own variables, listed sorted by name in byte order.
#include <gtest/gtest.h>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "game/module/GameConsoleObjects.h"
#include "game/module/TextVariables.h"

namespace orka::ks {
namespace {

class TextVariablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextVariables::clear();
    tes2::consoleDictionary().registerCommands(gameCommandList());
  }
  void TearDown() override {
    tes2::consoleDictionary().unregisterCommands(gameCommandList());
    TextVariables::clear();
  }
  // A script line (full access).
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }

  tes2::io::OldConsole console;
};

TEST_F(TextVariablesTest, ListSortsByBytesAndGetCreatesMissingNames) {
  EXPECT_EQ(run("vars.list"), "");
  run("vars.set b 2");
  run("vars.set A 1");
  EXPECT_EQ(run("vars.list"), "A 1\nb 2\n");

  run("vars.set x one");
  run("vars.set x two");
  EXPECT_EQ(run("vars.get x"), "two");
  // Names count case: X is new, reads empty and is listed from then on.
  EXPECT_EQ(run("vars.get X"), "");
  EXPECT_EQ(run("vars.list"), "A 1\nX \nb 2\nx two\n");
}

TEST_F(TextVariablesTest, WrongArgumentCountsAreRefusedAndStoreNothing) {
  run("vars.set lonely");
  run("vars.get a b");
  EXPECT_EQ(run("vars.list"), "");
  // Apart from the console's own variables.
  run("var v = 3");
  run("vars.set w 4");
  EXPECT_EQ(run("vars.list"), "w 4\n");
}

}  // namespace
}  // namespace orka::ks
