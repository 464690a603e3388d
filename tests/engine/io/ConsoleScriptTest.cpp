// The console script language: a fixture script against its golden transcript,
// statements and their messages, loops, levels and the archive-only right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ConsoleTestFiles.h"
#include "ConsoleTestSupport.h"
#include "engine/io/OldConsole.h"
#include "tests/common/TempDir.h"

namespace orka::tes2::io {
namespace {

class ConsoleScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { test::registerConsoleTestCommands(); }

  // Runs one statement in a script level, as a script line would.
  int statement(const std::string& line, std::string& result) {
    return console.execute(line, result, c_totalAccess);
  }
  std::string runText(const std::string& text) {
    std::string output;
    console.executeText(text, output, false, false, false, false, true);
    return output;
  }

  OldConsole console;
  ConsoleTestFiles files;
};

TEST_F(ConsoleScriptTest, FixtureScriptPrintsItsGoldenTranscript) {
  files.diskRoot = "fixtures/console/";
  std::string output;
  ASSERT_TRUE(console.run("main", {"alpha"}, output));
  std::string actual = test::transcript(console);
  if (const char* update = std::getenv("ORKA_UPDATE_GOLDEN"); update && *update)
    std::ofstream("fixtures/console/main.golden", std::ios::binary) << actual;
  EXPECT_EQ(actual, orka::test::readWholeFile("fixtures/console/main.golden"));
  EXPECT_EQ(output, "");  // main never sets v_result
  EXPECT_EQ(console.getLevel(), 0);
  EXPECT_EQ(console.listVariables(""), "");  // the script's variables left with it
}

TEST_F(ConsoleScriptTest, StatementsGiveTheirCodesAndMessages) {
  struct Case {
    const char* line;
    int code;
    const char* result;
  } cases[] = {
      {"   ", 1, ""},
      {"REM anything at all", 1, ""},
      {"var v_a = 1", 1, ""},
      {"var v_a = 2", 2, "Variable redefinition \"v_a\"!"},
      {"v_a", 0, "2"},
      {"var v_b", 1, ""},
      {"v_b", 0, ""},
      {"var v_c 1", 2, "\"var\" syntax: (variableName [= initValue])!"},
      {"var x = 1", 2, "The variable name must begin with \"v_\"!"},
      {"var \"v_q\" = 1", 2, "'\"' not allowed in arg 0!"},
      {"const c_k = 7", 1, ""},
      {"const c_k = 8", 2, "Constant redefinition \"c_k\"!"},
      {"c_k", 0, "7"},
      {"c_k 1", 2, "Wrong syntax!"},
      {"const k = 1", 2, "The constant name must begin with \"c_\"!"},
      {"const c_z", 2, "\"const\" syntax: (constName = value)!"},
      {"echo hello world", 3, "helloworld"},
      {"echo \"hello world\"", 3, "hello world"},
      {"echo a\"b c\"d", 3, "ab cd"},
      {"echo \"\" x", 3, "x"},
      {"echo \"open", 2, "no closing '\"'!"},
      {"echo v_x/1", 2, "Unknown variable v_x/1!"},
      {"echo c_missing", 2, "Unknown constant c_missing!"},
      {"v_a = 5", 1, ""},
      {"v_a", 0, "5"},
      {"v_a 5", 2, "Wrong syntax!"},
      {"v_nothing", 2, "Unknown variable v_nothing!"},
      {"test.add 2 3", 0, "5"},
      {"TEST.ADD 2 3 -> v_sum", 0, "5"},
      {"v_sum", 0, "5"},
      {"test.add 1 1 ->", 2, "A variable is required after \"->\"!"},
      {"test.add 1 1 -> v_a v_b", 2, "There can only be one variable after \"->\"!"},
      {"test.add 1 1 -> x", 2, "The variable after \"->\" must have a name that begins with \"v_\"!"},
      {"echo a b -> v_e", 0, "ab"},
      {"v_e", 0, "ab"},
      {"test.nothing", 2, "Unknown object or method!"},
      {"nothing", 2, "Wrong syntax!"},
      {"run", 2, "\"run/include\" requires atleast 1 argument (filename [arg1 arg2 arg3 arg4])!"},
      {"run a 1 2 3 4 5 6 7 8 9", 2, ""},
      {"run missing", 2, "Could not open file: missing.con!"},
      {"include ../up", 2, "Could not open file: ../up!"},
      {"endIf", 2, "Can not have an \"endIf\" without an \"if\"!"},
      {"else", 2, "Can not have an \"else\" without an \"if\"!"},
      {"elseIf 1", 2, "Can not have an \"elseIf\" without an \"if\"!"},
      {"endWhile", 2, "Can not have a \"endWhile\" without a \"while\"!"},
      {"endWhile 1", 2, "\"endWhile\" takes no arguments!"},
      {"endRem", 2, "Can not have a \"endRem\" without a \"beginRem\"!"},
      {"endNoExecution", 2, "Can not have a \"endNoExecution\" without a \"beginNoExecution\"!"},
      {"if", 2, "\"if\" requires a expression!"},
      {"if 1 2 3 4", 2, "Syntax error in boolean expression!"},
      {"if 1 2", 2, "Error: Syntax error in expression!"},
      {"if 1 EQUALS 1", 2, "Error: Unknown operand in expression \"EQUALS\"!"},
      {"while", 2, "\"while\" requires a expression!"},
      {"alias", 2, "Wrong syntax!: most have 2 arg."},
      {"alias Exit x", 2, "Wrong syntax!: \"exit\" not allowed as alias."},
      {"alias quit x", 2, "Wrong syntax!: \"exit\" not allowed as alias."},
      {"alias listAlias x", 2, "Wrong syntax!: \"unalias\" not allowed as alias."},
      {"alias a-b x", 2, "Wrong syntax!: \"a-b\" not allowed as alias."},
      {"alias Sum test.add", 1, ""},
      {"alias sum other", 1, ""},
      {"alias SUM", 0, "Alias: sum = \"test.add\""},
      {"sum 4 5", 0, "9"},
      {"alias ghost", 1, ""},
      {"unalias", 2, "Wrong syntax!: most have 1 arg."},
      {"listalias x", 2, "Wrong syntax!"},
      {"quit", 0, "*** Game will exit! ***"},
  };
  int failures = 0;
  test::inScriptLevel(console, [&] {
    for (const Case& c : cases) {
      std::string result;
      int code = statement(c.line, result);
      EXPECT_EQ(code, c.code) << c.line;
      EXPECT_EQ(result, c.result) << c.line;
      failures += code != c.code || result != c.result;
    }
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(console.getLevel(), 0);
}

// The words an audit line names: the first of each line that runs, blanks
// skipped, nothing after the last line feed (that text does not run).
TEST(ConsoleCommandWords, TheFirstWordOfEachLineThatRuns) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"game.setPassword secret\n", {"game.setPassword"}},
      {" \tadmin.kick  one\r\n\n   \nrem note\n", {"admin.kick", "rem"}},
      {"console.showStats\r\nnot.run yet", {"console.showStats"}},
      {"", {}},
      {"\n\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(OldConsole::commandWords(c.text), c.words) << c.text;
}

TEST_F(ConsoleScriptTest, KeywordsThatNeedAScriptAreRefusedAtTheHighestLevel) {
  struct Case {
    const char* line;
    const char* result;
  } cases[] = {
      {"if 1", "\"if\" not allowed on the highest level!"},
      {"while 1", "\"while\" not allowed on the highest level!"},
      {"return", "\"return\" not allowed on the highest level!"},
      {"beginRem", "\"beginRem\" not allowed on the highest level!"},
      {"beginNoExecution", "\"beginNoExecution\" not allowed on the highest level!"},
  };
  for (const Case& c : cases) {
    std::string result;
    EXPECT_EQ(statement(c.line, result), 2) << c.line;
    EXPECT_EQ(result, c.result);
  }
}

}  // namespace
}  // namespace orka::tes2::io
