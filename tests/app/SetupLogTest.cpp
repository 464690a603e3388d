// The application's log handler, through the dispatcher as the program uses it.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Debug.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/OldConsole.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "game/module/GameConsoleObjects.h"
#include "tests/common/MemoryFileManager.h"

namespace orka::ks {
namespace {

using tes2::DTAssert;
using tes2::DTError;
using tes2::DTInfo;
using tes2::DTLog;
using tes2::DTWarning;

const char* const c_source = "/src/engine/Io/File.cpp";

// Appended in place: GCC 12 takes a chain of string + text for an overrun of the
// first temporary under optimisation (-Warray-bounds).
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

// Through the dispatcher, whatever levels this build's log statements keep.
tes2::DebugMessage say(int level, int line, const char* expression) {
  return tes2::DebugMessage(level, c_source, line, expression);
}

GameConsoleObject s_game(GameConsoleObjectId::GameFull);
GameCommand s_raise("testRaiseAssert", tes2::CKMethod, "void", {}, 0, 0, [](tes2::ConsoleFunction&) {
  say(DTAssert, 12, "");
});

bool consoleShows(const std::string& line) {
  std::vector<std::string> lines;
  tes2::io::getMainConsole()->getVisibleLines(400, lines);
  for (const std::string& shown : lines)
    if (shown == line) return true;
  return false;
}

class SetupLog : public ::testing::Test {
 protected:
  void SetUp() override {
    setDebugHandlerAll();
    setup.debugOutputShown = true;  // the developer's switch, which most of these read
    log = new tes2::io::MemoryStream();
    setup.logFile = log;
  }
  void TearDown() override {
    for (int level = 0; level < tes2::c_debugLevelCount; ++level) tes2::setDebugHandler(level, nullptr);
  }
  std::string rawLogText() { return std::string(reinterpret_cast<const char*>(log->getBuffer()), log->getSize()); }
  // The file's text without the time in front of each line; a line without one fails the test.
  std::string logText() {
    const std::string raw = rawLogText();
    std::string text;
    size_t start = 0;
    while (start < raw.size()) {
      size_t end = raw.find('\n', start);
      end = end == std::string::npos ? raw.size() : end + 1;
      std::string line = raw.substr(start, end - start);
      if (line != "\n") {
        EXPECT_TRUE(isStamp(line)) << line;
        if (isStamp(line)) line.erase(0, 20);
      }
      text += line;
      start = end;
    }
    return text;
  }
  // "YYYY-MM-DD hh:mm:ss " in front.
  static bool isStamp(const std::string& line) {
    if (line.size() < 20) return false;
    for (size_t i = 0; i < 20; ++i) {
      const char c = line[i];
      const bool ok = i == 4 || i == 7 ? c == '-' : i == 13 || i == 16 ? c == ':' : i == 10 || i == 19 ? c == ' '
                                                                                                       : std::isdigit(static_cast<unsigned char>(c)) != 0;
      if (!ok) return false;
    }
    return true;
  }

  ks::Setup setup;
  tes2::io::MemoryStream* log = nullptr;  // released by the setup
};

TEST_F(SetupLog, LogLevelWritesBareTextToTheFileAndTheFullLineToStderr) {
  testing::internal::CaptureStderr();
  say(DTLog, 12, "").stream() << "text";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), joined({c_source, "(12): Log: Io: text\n"}));
  EXPECT_EQ(logText(), "text\n");

  setup.debugOutputOnlyToFile = true;
  testing::internal::CaptureStderr();
  say(DTLog, 12, "").stream() << "quiet";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(logText(), "text\nquiet\n");
}

// The debugger output names a file of the tree from the tree's root,
// whichever folder the build compiled it from.
TEST_F(SetupLog, TheDebugOutputNamesTheSourceFromTheTreesRoot) {
  testing::internal::CaptureStderr();
  tes2::DebugMessage(DTLog, __FILE__, 5, "").stream() << "here";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tests/app/SetupLogTest.cpp(5): Log: app: here\n");
  EXPECT_EQ(tes2::treeRelativePath("/elsewhere/Io/File.cpp"), "/elsewhere/Io/File.cpp");
}

// Without the developer's switch a program without a window (a dedicated
// server, a tool mode) writes a log line as the log has it and an error in
// one line, its report to the log only; a client writes no log line. No
// source path reaches the terminal.
TEST_F(SetupLog, WithoutTheDebugOutputTheTerminalShowsTheLinesWithoutSources) {
  setup.debugOutputShown = false;
  struct Case {
    bool window;
    int level;
    const char* text;
    const char* shown;
  };
  for (const Case& c : {Case{false, DTLog, "Server game on", "Server game on\n"},
                        Case{false, DTError, "broken level", "Error: Io: broken level\n"},
                        Case{true, DTLog, "Server game on", ""}}) {
    setup.displayActive = c.window;
    testing::internal::CaptureStderr();
    say(c.level, 40, "").stream() << c.text;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown) << c.window << " " << c.level;
  }
  EXPECT_NE(logText().find("Module: Io\nFile: /src/engine/Io/File.cpp\nLine: 40\n"), std::string::npos) << logText();
}

// Each line of the file starts with the local time; a line written by another
// process meanwhile is not written over.
TEST_F(SetupLog, EveryLineOfTheFileHasItsTimeAndGoesToTheEnd) {
  std::tm moment{};
  moment.tm_year = 2026 - 1900;
  moment.tm_mon = 11;
  moment.tm_mday = 18;
  moment.tm_hour = 9;
  moment.tm_min = 5;
  moment.tm_sec = 7;
  moment.tm_isdst = -1;
  EXPECT_EQ(timeStampedLines("one\n\ntwo\nthree", std::mktime(&moment)),
            "2026-12-18 09:05:07 one\n\n2026-12-18 09:05:07 two\n2026-12-18 09:05:07 three");
  EXPECT_EQ(timeStampedLines("", std::mktime(&moment)), "");

  testing::internal::CaptureStderr();
  say(DTLog, 12, "").stream() << "first";
  log->seek(tes2::io::SOBegin, 0);  // someone else's position
  say(DTLog, 12, "").stream() << "second";
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(logText(), "first\nsecond\n");
}

TEST_F(SetupLog, InfoAndWarningReachTheConsoleAndNotTheFile) {
  say(DTInfo, 3, "").stream() << "plain info";
  say(DTWarning, 12, "").stream() << "careful";
  EXPECT_TRUE(consoleShows("plain info"));
  EXPECT_TRUE(consoleShows("Warning[Io] : careful"));
  EXPECT_EQ(logText(), "");
}

TEST_F(SetupLog, AssertionReportWithEmptyTextsKeepsBothEmptyLines) {
  tes2::consoleDictionary().registerCommands(gameCommandList());
  test::MemoryFileManager files;
  files.add("raise.con", "game.testRaiseAssert\n");
  testing::internal::CaptureStderr();
  std::string output;
  tes2::io::getMainConsole()->run("raise.con", std::vector<std::string>(8), output);
  std::string shown = testing::internal::GetCapturedStderr();
  tes2::consoleDictionary().unregisterCommands(gameCommandList());

  const std::string report =
      joined({"Debug assertion failed!\n\nModule: Io\nFile: ", c_source, "\nLine: 12\n\n\nCurrent confile:raise.con\n"});
  EXPECT_EQ(logText(), report);
  // The error box stands on stderr, after the debugger line with the empty expression.
  EXPECT_EQ(shown, joined({c_source, "(12): Assert: Io: () \n", report}));
}

TEST_F(SetupLog, ErrorReportNamesExpressionAndText) {
  testing::internal::CaptureStderr();
  say(DTError, 40, "size > 0").stream() << "broken level";
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(logText(), joined({"Debug assertion failed!\n\nModule: Io\nFile: ", c_source,
                               "\nLine: 40\n\nExpression: size > 0\nText: broken level\n\nCurrent confile:\n"}));
}

TEST_F(SetupLog, DisabledCallbackDropsWarningsButNotAssertions) {
  setup.debugCallbackDisabled = true;
  testing::internal::CaptureStderr();
  say(DTWarning, 12, "").stream() << "dropped warning";
  say(DTLog, 12, "").stream() << "dropped log";
  say(DTAssert, 12, "x").stream() << "kept";
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(consoleShows("Warning[Io] : dropped warning"));
  EXPECT_EQ(shown.find("dropped"), std::string::npos);
  EXPECT_NE(shown.find("Text: kept\n"), std::string::npos);
  EXPECT_EQ(logText().rfind("Debug assertion failed!", 0), 0u);
}

TEST_F(SetupLog, InfoOfAnotherThreadWaitsForTheMainThread) {
  std::thread voice([] { say(DTInfo, 7, "").stream() << "from the voice thread"; });
  voice.join();
  EXPECT_FALSE(consoleShows("from the voice thread"));
  setup.flushPendingMessages();
  EXPECT_TRUE(consoleShows("from the voice thread"));
}

class RecordingPreprocessor final : public tes2::sound::ScriptPreprocessor {
 public:
  void setVariable(const std::string& name, const std::string& value) override { variables.push_back(name + "=" + value); }
  std::vector<std::string> variables;
};

class DialogMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  bool getLocalizedDialog() override { return localized; }
  bool localized = false;
};

TEST(SetupLanguage, EnglishAndTheVoiceFolder) {
  ks::Setup setup;
  EXPECT_EQ(setup.getLanguageId(), 0);
  EXPECT_EQ(setup.getLanguageName(), "English");
  setup.languageId = 1;  // cached: not determined again
  EXPECT_EQ(setup.getLanguageName(), "German");

  RecordingPreprocessor preprocessor;
  setup.scriptPreprocessor = &preprocessor;
  setup.addLanguageRunTimeDirectory("French");  // no menu: the folder as given
  auto* menu = new DialogMenu();
  setup.menu.reset(menu);
  setup.addLanguageRunTimeDirectory("French");
  menu->localized = true;
  setup.addLanguageRunTimeDirectory("French");
  setup.languageId = 0;
  setup.addLanguageRunTimeDirectory("French");
  EXPECT_EQ(preprocessor.variables,
            (std::vector<std::string>{"Language=French", "Language=French", "Language=German", "Language=UsEnglish"}));
}

}  // namespace
}  // namespace orka::ks
