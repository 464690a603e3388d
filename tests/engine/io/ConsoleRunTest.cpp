// Script runs: loops, levels, include, paths, the archive-only right, the
// script checksum and script keys.
#include <gtest/gtest.h>

#include "ConsoleTestFiles.h"
#include "ConsoleTestSupport.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/io/OldConsole.h"
#include "platform/sys/Time.h"

namespace orka::tes2::io {
namespace {

class ConsoleRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerConsoleTestCommands();
    test::g_unlockCount = 0;
  }
  std::string run(const std::string& name, const std::vector<std::string>& args = {}) {
    std::string output;
    ok = console.run(name, args, output);
    return output;
  }

  OldConsole console;
  ConsoleTestFiles files;
  bool ok = false;
};

TEST_F(ConsoleRunTest, EndlessLoopStopsAfterAThousandIterations) {
  files.add("loop.con",
            "var v_n = 0\n"
            "while 1\n"
            "  test.add v_n 1 -> v_n\n"
            "endWhile\n"
            "echo v_n\n");
  run("loop");
  EXPECT_TRUE(ok);
  std::string text = test::transcript(console);
  EXPECT_NE(text.find("Error loop.con (3): endWhile\n"
                      "Error loop.con: Number of loops in while loop exceeded 1000, breaking!!\n"
                      "Echo: 1000\n"),
            std::string::npos)
      << text;
}

TEST_F(ConsoleRunTest, ScriptThatRunsItselfStopsWithAMessage) {
  files.add("self.con", "var v_depth = 0\nrun self\n");
  run("self");
  EXPECT_TRUE(ok);
  EXPECT_NE(test::transcript(console).find("Error self.con: Scripts nested too deep: self.con!"),
            std::string::npos);
  EXPECT_EQ(console.getLevel(), 0);
}

TEST_F(ConsoleRunTest, ReturnEndsTheScriptOrTheIterationAndIncludeSharesTheLevel) {
  files.add("inc.inc", "var v_fromInclude = yes\nreturn\n");
  files.add("ret.con",
            "include inc\n"
            "echo \"after include\"\n");
  files.add("res.con",
            "v_result = first\n"
            "if 1\n"
            "  v_result = second\n"
            "  return\n"
            "endIf\n"
            "v_result = third\n");
  EXPECT_EQ(run("ret"), "");
  EXPECT_EQ(test::transcript(console).find("after include"), std::string::npos);
  EXPECT_EQ(run("res"), "second");
  // A script that never sets v_result gives the empty text.
  files.add("none.con", "var v_x = 1\n");
  EXPECT_EQ(run("none"), "");
}

TEST_F(ConsoleRunTest, ArgumentsAndLinesOfAFile) {
  // The last line runs because every file gets a line break; a line with a zero byte is skipped.
  files.add("args.con", std::string("echo v_noArg v_arg1 v_arg3 -> v_result\r\necho x\n\0echo y\n", 55));
  EXPECT_EQ(run("args", {"a", "", "c"}), "3ac");
  EXPECT_EQ(test::transcript(console), "Echo: x\n");
  // A text whose last line has no line break runs every line but the last.
  std::string output;
  console.executeText("echo one\necho two", output, false, false, false, false, false);
  EXPECT_EQ(output, "one");
  files.add("empty.con", "");
  output = "unchanged";
  EXPECT_TRUE(console.run("empty", {}, output));
  EXPECT_EQ(output, "unchanged");
}

// A zero or another control byte spoils its own line only: the lines after
// it run, so a setting below a broken comment still holds.
TEST_F(ConsoleRunTest, ALineWithAnUnreadableByteIsSkippedAndTheRestRuns) {
  const std::string cases[] = {std::string("rem a \0 comment\n", 16), "echo \x01" "bad\n", "echo bad\x7f\n",
                               "echo \x1b[2J\n", std::string(8, '\0') + "\xff\xfe junk\n"};
  for (const std::string& bad : cases) {
    SCOPED_TRACE(bad.size());
    OldConsole fresh;
    files.add("broken.con", "echo first\n" + bad + "echo last\r\n");
    std::string output;
    EXPECT_TRUE(fresh.run("broken", {}, output));
    EXPECT_EQ(test::transcript(fresh), "Echo: first\nEcho: last\n");
  }
}

TEST_F(ConsoleRunTest, PathsGetTheDefaultExtensionAndTheWorkingPath) {
  files.add("levels/x.con", "run sub -> v_result\n");
  files.add("levels/sub.con", "v_result = found\n");
  files.add("levels/y.con", "run /top -> v_result\n");
  files.add("top.con", "v_result = top\n");
  std::string output;
  EXPECT_FALSE(console.run("../x", {}, output));  // a dot anywhere: no extension
  EXPECT_EQ(output, "Could not open file: ../x!");
  // Without relative paths "sub" is looked up as it stands.
  EXPECT_EQ(run("levels/x"), "");
  EXPECT_NE(test::transcript(console).find("Error levels/x.con: Could not open file: sub.con!"),
            std::string::npos);
  console.setUseRelativePaths(true);
  console.setWorkingPath("");
  EXPECT_EQ(run("levels\\x"), "found");
  EXPECT_EQ(console.getWorkingPath(), "");  // restored after the run
  EXPECT_EQ(run("levels/y"), "top");  // a leading separator starts at the root
  console.setWorkingPath("levels/");
  EXPECT_EQ(run("sub"), "found");
  EXPECT_EQ(console.getCurrentScript(), "");
}

// The program names its scripts in full: a settings file under an absolute
// folder keeps its root, and a level script run while another script runs is
// not taken relative to that script's folder; inside, paths are relative again.
TEST_F(ConsoleRunTest, ScriptsTheProgramNamesInFullKeepTheirPath) {
  files.add("/home/player/Settings/Video.con", "run Profiles/Custom/Video.con -> v_result\n");
  files.add("/home/player/Settings/Profiles/Custom/Video.con", "v_result = custom\n");
  files.add("levels/init.con", "run objects -> v_result\n");
  files.add("levels/objects.con", "v_result = objects\n");
  console.setUseRelativePaths(true);
  std::string output;
  EXPECT_TRUE(console.runPath("/home/player/Settings/Video.con", {}, output));
  EXPECT_EQ(output, "custom");
  EXPECT_FALSE(console.run("/home/player/Settings/Video.con", {}, output));
  EXPECT_EQ(output, "Could not open file: home/player/Settings/Video.con!");
  console.setWorkingPath("Settings/");
  EXPECT_TRUE(console.runPath("levels/init", {}, output));
  EXPECT_EQ(output, "objects");
  EXPECT_EQ(console.getWorkingPath(), "Settings/");
}

TEST_F(ConsoleRunTest, ArchiveOnlyCommandsNeedAScriptReadOutOfAnArchive) {
  files.add("packed.con", "secret.unlock\nv_result = done\n", true);
  files.add("loose.con", "secret.unlock\n");
  files.add("mixed.con", "run packed\nsecret.unlock\n");
  run("packed");
  EXPECT_EQ(test::g_unlockCount, 1);
  run("loose");
  EXPECT_EQ(test::g_unlockCount, 1);
  EXPECT_NE(test::transcript(console).find("Error loose.con: Unauthorised method!"),
            std::string::npos);
  // A loose script that ran an archived one does not keep its right afterwards.
  run("mixed");
  EXPECT_EQ(test::g_unlockCount, 2);
  EXPECT_NE(test::transcript(console).find("Error mixed.con (1): secret.unlock\n"
                                           "Error mixed.con: Unauthorised method!"),
            std::string::npos);
  // Nor does the console itself after an archived script.
  std::string result;
  EXPECT_EQ(console.execute("secret.unlock", result, c_totalAccess), 2);
  EXPECT_EQ(result, "Unauthorised method!");
}

TEST_F(ConsoleRunTest, ConsoleAccessLevelDecidesTypedLines) {
  std::string output;
  console.executeText("full.ping\ntest.add 1 2\n", output, false, false, false, false, false);
  EXPECT_EQ(output, "Unauthorised method!3");
  files.add("s.con", "v_result = ran\n");
  output.clear();
  console.executeText("run s\n", output, false, false, false, false, false);
  EXPECT_EQ(output, "");  // ignored without full access
  console.setAccessLevel(c_fullAccess);
  output.clear();
  console.executeText("full.ping\nrun s\n", output, false, false, false, false, false);
  EXPECT_EQ(output, "pongran");
}

// The remote console's operator: the operator's commands and the end user's,
// neither the other full-access commands nor a script.
TEST_F(ConsoleRunTest, AConsoleWithTheOperatorsAccessRunsOnlyTheOperatorsCommandsBesideTheEndUsers) {
  files.add("s.con", "v_result = ran\n");
  std::string output;
  console.executeText("operator.ping\n", output, false, false, false, false, false);
  EXPECT_EQ(output, "Unauthorised method!") << "an end user's console";
  console.setAccessLevel(c_endUserAccess | c_operatorAccess);
  output.clear();
  console.executeText("operator.ping\ntest.add 1 2\nfull.ping\nrun s\n", output, false, false, false, false, false);
  EXPECT_EQ(output, "operator3Unauthorised method!");
  // Scripts keep every full-access command, the operator's among them.
  console.setAccessLevel(c_endUserAccess);
  files.add("o.con", "operator.ping -> v_result\n");
  EXPECT_TRUE(console.run("o", {}, output));
  EXPECT_EQ(output, "operator");
}

TEST_F(ConsoleRunTest, BlocksBeyondTheLastLevelShareItWithoutLosingTheOuterScript) {
  // Eleven nested ifs in a script at level 1 need level 12.
  std::string text = "var v_outer = kept\n";
  for (int i = 0; i < 11; ++i) text += "if 1\nvar v_in" + std::to_string(i) + " = x\n";
  text += "echo \"deep \" v_in10\n";
  for (int i = 0; i < 11; ++i) text += "endIf\n";
  text += "echo v_outer\nif 0\necho \"not here\"\nelse\necho \"else ran\"\nendIf\n";
  files.add("deep.con", text);
  run("deep");
  EXPECT_EQ(test::transcript(console), "Echo: deep x\nEcho: kept\nEcho: else ran\n");
  EXPECT_EQ(console.getLevel(), 0);
}

TEST_F(ConsoleRunTest, CommentAndNoExecutionBlocks) {
  files.add("blocks.con",
            "beginRem\n"
            "echo hidden\n"
            "endRem\n"
            "beginNoExecution\n"
            "test.add 1 2 -> v_r\n"
            "test.add 1\n"
            "echo nothing\n"
            "if 1\n"
            "echo \"an if inside a no-execution block runs\"\n"
            "endIf\n"
            "endNoExecution\n"
            "echo v_r\n");
  run("blocks");
  EXPECT_EQ(test::transcript(console),
            "Error blocks.con (5): test.add 1\n"
            "Error blocks.con: Too few arguments, the min no of arguments is 2!\n"
            "Echo: an if inside a no-execution block runs\n"
            "Error blocks.con (11): echo v_r\n"
            "Error blocks.con: Unknown variable v_r!\n");
}

TEST_F(ConsoleRunTest, AliasesExpandOnceAndArePrinted) {
  std::string result;
  test::g_testGravity = 3.0f;
  EXPECT_EQ(console.execute("alias x test.gravity", result, 7), 1);
  EXPECT_EQ(console.execute("alias y x", result, 7), 1);
  EXPECT_EQ(console.execute("x", result, 7), 0);
  EXPECT_EQ(result, "3");
  EXPECT_EQ(console.execute("y", result, 7), 2);
  EXPECT_EQ(result, "Alias Error: Max alias depth has been reached!");
  EXPECT_EQ(console.execute("alias z test.add 1", result, 7), 2);  // three tokens
  EXPECT_EQ(console.execute("alias z \"test.add 1\"", result, 7), 1);
  EXPECT_EQ(console.execute("z   4", result, 7), 0);
  EXPECT_EQ(result, "5");
  EXPECT_EQ(console.execute("listalias", result, 7), 1);
  EXPECT_EQ(test::transcript(console),
            "test.gravity\nx\ntest.add 1   4\n"
            "Alias: x = \"test.gravity\"\nAlias: y = \"x\"\nAlias: z = \"test.add 1\"\n");
  EXPECT_EQ(console.execute("unalias X", result, 7), 1);
  EXPECT_EQ(console.execute("x", result, 7), 2);
  EXPECT_EQ(result, "Wrong syntax!");
}

// CRC-32/BZIP2 bit by bit, independent of the console's table.
uint32_t referenceCrc(const std::string& data) {
  uint32_t r = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    r ^= static_cast<uint32_t>(c) << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
  }
  return r ^ 0xFFFFFFFFu;
}

TEST_F(ConsoleRunTest, ScriptChecksumCoversTheFilesRunWhileEnabled) {
  ASSERT_EQ(referenceCrc("123456789"), 0xFC891918u);  // the standard check value
  files.add("a.con", "var v_a = 1");
  files.add("b.inc", std::string("x\0y", 3));
  std::string output;
  console.run("a", {}, output);
  EXPECT_FALSE(console.isScriptChecksumEnabled());
  EXPECT_EQ(console.getScriptChecksum(), 0u);
  console.enableScriptChecksum(true);
  console.run("a", {}, output);
  console.include("b", {}, output);
  // Continued over each file's bytes (zero bytes included) and the added line feed.
  EXPECT_EQ(console.getScriptChecksum(), referenceCrc(std::string("var v_a = 1\nx\0y\n", 16)));
  console.resetScriptChecksum();
  EXPECT_EQ(console.getScriptChecksum(), 0u);
  console.enableScriptChecksum(false);
  console.run("a", {}, output);
  EXPECT_EQ(console.getScriptChecksum(), 0u);
}

TEST_F(ConsoleRunTest, ScriptKeysRunTheFirstPressedBoundSlot) {
  files.add("one.con", "test.add 0 0 -> v_x\nsecret.unlock\n", true);
  files.add("two.con", "secret.unlock\nsecret.unlock\n", true);
  EXPECT_TRUE(console.bindKeyToScript(1, "one"));
  EXPECT_TRUE(console.bindKeyToScript(12, "two"));
  EXPECT_FALSE(console.bindKeyToScript(13, "x"));
  EXPECT_FALSE(console.bindKeyToScript(0, "x"));
  GameInputState state;
  state.setHasInput(c_GIScript1, true);
  state.setHasInput(c_GIScript12, true);
  state.values[c_GIScript1] = 0.5f;  // not pressed
  state.values[c_GIScript12] = 0.51f;
  EXPECT_EQ(console.getScriptKeySeconds(), -1.0);
  const double pressed = orka::platform::counterSeconds();
  console.runScriptKeys(state);
  EXPECT_EQ(test::g_unlockCount, 2);
  // The report sets the key's run beside what its script set off.
  const double ran = console.getScriptKeySeconds();
  EXPECT_GE(ran, pressed);
  EXPECT_LE(ran, orka::platform::counterSeconds());
  state.values[c_GIScript1] = 1.0f;
  console.runScriptKeys(state);  // both pressed: only slot 1
  EXPECT_EQ(test::g_unlockCount, 3);
  state.setHasInput(c_GIScript1, false);
  state.setHasInput(c_GIScript12, false);
  const double lastRun = console.getScriptKeySeconds();
  console.runScriptKeys(state);
  EXPECT_EQ(test::g_unlockCount, 3);
  EXPECT_EQ(console.getScriptKeySeconds(), lastRun);
}

TEST_F(ConsoleRunTest, NetworkConsoleRunsLinesAndMirrorsKeys) {
  std::vector<std::string> outputs;
  console.executeLines({"test.add 1 2", "echo a b", "bad"}, outputs, false, false, false);
  EXPECT_EQ(outputs, (std::vector<std::string>{"3", "ab", "Wrong syntax!"}));
  EXPECT_TRUE(console.getCommandHistory().empty());

  std::string editLine;
  std::vector<std::string> newLines;
  for (char c : std::string("test.add 2 2")) console.processKey(c, editLine, newLines);
  EXPECT_EQ(editLine, "test.add 2 2");
  newLines.clear();
  console.processKey(13, editLine, newLines);
  EXPECT_EQ(editLine, "");
  EXPECT_EQ(newLines, (std::vector<std::string>{"> test.add 2 2", "4"}));
  newLines.clear();
  console.processKey(0xE0, editLine, newLines);
  console.processKey('H', editLine, newLines);  // extended up: history
  EXPECT_EQ(editLine, "test.add 2 2");
  EXPECT_TRUE(newLines.empty());
}

TEST_F(ConsoleRunTest, ConsoleConstantsLandInBothConsoles) {
  EXPECT_FALSE(defineConsoleConstant("x_name", "1"));
  EXPECT_TRUE(defineConsoleConstant("C_testValue", "7"));
  EXPECT_FALSE(defineConsoleConstant("c_testValue", "8"));
  std::string result;
  EXPECT_EQ(getNetworkConsole()->execute("c_testvalue", result, 7), 0);
  EXPECT_EQ(result, "7");
  EXPECT_EQ(getMainConsole()->listConstants("c_test"), "C_testValue 7\n");
  EXPECT_EQ(getCurrentConsole(), getMainConsole());
}

TEST_F(ConsoleRunTest, ListingsShowEveryLevelWithItsNumber) {
  console.defineVariable("v_top", "0");
  console.defineConstant("c_top", "t");
  std::string listed;
  test::inScriptLevel(console, [&] {
    console.defineVariable("V_inner", "two words");
    console.defineVariable("w_other", "x");
    listed = console.listVariables("v_") + "|" + console.listVariables("") + "|" +
             console.listConstants("C_");
  });
  EXPECT_EQ(listed,
            "v_top 0\n"
            "v_arg1  (1)\nv_arg2  (1)\nv_arg3  (1)\nv_arg4  (1)\nv_arg5  (1)\nv_arg6  (1)\nv_arg7  (1)\nv_arg8  (1)\n"
            "V_inner two words (1)\nv_noArg 0 (1)\nv_result  (1)\n|"
            "v_top 0\n"
            "v_arg1  (1)\nv_arg2  (1)\nv_arg3  (1)\nv_arg4  (1)\nv_arg5  (1)\nv_arg6  (1)\nv_arg7  (1)\nv_arg8  (1)\n"
            "V_inner two words (1)\nv_noArg 0 (1)\nv_result  (1)\nw_other x (1)\n|"
            "c_top t\n");
}

TEST_F(ConsoleRunTest, ExitCallbackRunsOnQuitAndExit) {
  static int calls = 0;
  calls = 0;
  console.setExitCallback([] { ++calls; });
  std::string output;
  console.executeText("quit\nEXIT\n", output, false, false, false, false, false);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(output, "*** Game will exit! ****** Game will exit! ***");
}

}  // namespace
}  // namespace orka::tes2::io
