// The console's output, edit line, history, scrolling and command completion.
#include <gtest/gtest.h>

#include "ConsoleTestSupport.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/io/OldConsole.h"

namespace orka::tes2::io {
namespace {

class ConsoleEditTest : public ::testing::Test {
 protected:
  void SetUp() override { test::registerConsoleTestCommands(); }
  void type(const std::string& text) {
    for (char c : text) console.handleKey(static_cast<unsigned char>(c));
  }
  std::vector<std::string> lines() const {
    return {console.getOutputLines().begin(), console.getOutputLines().end()};
  }
  OldConsole console;
};

TEST_F(ConsoleEditTest, PrintSplitsAtLineFeedsAndWrapsLongLines) {
  console.print(std::string(200, 'a'));
  std::vector<std::string> out = lines();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], std::string(78, 'a'));
  EXPECT_EQ(out[1], " " + std::string(77, 'a'));
  EXPECT_EQ(out[2], " " + std::string(45, 'a'));
  console.print("one\n\ntwo\n");
  EXPECT_EQ(lines().size(), 5u);
  EXPECT_EQ(lines().back(), "two");
  console.setMaxHistorySize(2);
  EXPECT_EQ(lines(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(ConsoleEditTest, TypedLinesPrintResultsAndErrors) {
  type("test.add 2 3\r");
  type("bad line\r");
  type("echo \"a b\"\r");
  EXPECT_EQ(lines(), (std::vector<std::string>{"> test.add 2 3", "5", "> bad line",
                                               "Error  (0): bad line", "Error : Wrong syntax!",
                                               "> echo \"a b\"", "Echo: a b"}));
  console.setEchoErrors(false);
  type("bad\r");
  EXPECT_EQ(lines().back(), "Error: Wrong syntax!");
}

TEST_F(ConsoleEditTest, HistoryKeepsDistinctNewestEntries) {
  for (const char* line : {"echo 1", "echo 1", "echo 2", "echo 3", "echo 4"}) {
    type(line);
    type("\r");
  }
  EXPECT_EQ(console.getCommandHistory().size(), 4u);  // the repeat is stored once
  console.setMaxCommandHistorySize(3);
  EXPECT_EQ(console.getCommandHistory().front(), "echo 2");
  console.handleKey(16);  // up from the start wraps to the newest
  EXPECT_EQ(console.getEditLine(), "echo 4");
  console.handleKey(16);
  EXPECT_EQ(console.getEditLine(), "echo 3");
  console.handleKey(14);
  console.handleKey(14);  // past the newest wraps to the oldest
  EXPECT_EQ(console.getEditLine(), "echo 2");
  console.handleKey(8);
  EXPECT_EQ(console.getEditLine(), "echo ");
  console.handleKey(127);
  EXPECT_EQ(console.getEditLine(), "");
  console.setMaxLineSize(4);
  type("abcdef");
  EXPECT_EQ(console.getEditLine(), "abcd");
}

TEST_F(ConsoleEditTest, VisibleLinesFollowTheScrollPosition) {
  for (int i = 0; i < 20; ++i) console.print("line " + std::to_string(i));
  std::vector<std::string> view;
  console.getVisibleLines(5, view);
  EXPECT_EQ(view, (std::vector<std::string>{"line 16", "line 17", "line 18", "line 19", "> "}));
  EXPECT_TRUE(console.handleKey(2));  // one step of 8 lines up
  view.clear();
  console.getVisibleLines(5, view);
  EXPECT_EQ(view, (std::vector<std::string>{"line 8", "line 9", "line 10", std::string(60, '+'), "> "}));
  console.handleKey(2);
  console.handleKey(2);  // held at the last step (20 / 8 = 2 steps)
  view.clear();
  console.getVisibleLines(5, view);
  EXPECT_EQ(view.front(), "line 8");
  EXPECT_FALSE(console.handleKey('x'));  // any other key scrolls back
  view.clear();
  console.getVisibleLines(30, view);
  EXPECT_EQ(view.size(), 21u);
  EXPECT_EQ(view.back(), "> x");

  GameInputState state;
  state.setHasInput(c_GIPageUp, true);
  state.values[c_GIPageUp] = 1.0f;
  console.handleGameInput(state);
  view.clear();
  console.getVisibleLines(5, view);
  EXPECT_EQ(view[3], std::string(60, '+'));
}

TEST_F(ConsoleEditTest, TabCompletesListsAndShowsSignatures) {
  console.setEditLine("TEST.ad");
  console.handleKey(9);
  EXPECT_EQ(console.getEditLine(), "test.add ");
  EXPECT_TRUE(lines().empty());
  console.handleKey(9);
  EXPECT_EQ(lines(), (std::vector<std::string>{"> test.add ", "test.add "}));
  console.handleKey(9);
  EXPECT_EQ(lines(), (std::vector<std::string>{"> test.add ", "test.add ", "> test.add ",
                                               "test.add  int int -> int"}));
  EXPECT_EQ(console.getEditLine(), "test.add ");

  // Object mode completes to the object name and a dot.
  console.setEditLine("tes");
  console.handleKey(9);
  EXPECT_EQ(console.getEditLine(), "test.");
  // Several candidates complete to their common part only.
  console.setEditLine("test.te");
  console.handleKey(9);
  EXPECT_EQ(console.getEditLine(), "test.text ");
  console.setEditLine("test.");
  console.handleKey(9);
  EXPECT_EQ(console.getEditLine(), "test.");
  // Full-access commands are not offered to an end-user console.
  console.setEditLine("full.p");
  console.handleKey(9);
  EXPECT_EQ(console.getEditLine(), "full.p");
  console.setAccessLevel(c_totalAccess);
  console.handleKey(9);
  EXPECT_EQ(console.getEditLine(), "full.ping ");
}

TEST_F(ConsoleEditTest, SignaturesMarkOptionalArguments) {
  console.setEditLine("test.text");
  console.handleKey(9);
  console.handleKey(9);
  console.handleKey(9);
  EXPECT_EQ(lines().back(), "test.text  [std::string] -> std::string");
}

}  // namespace
}  // namespace orka::tes2::io
