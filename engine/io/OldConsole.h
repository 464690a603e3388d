#pragma once
// The engine's console: runs texts statement by statement in the console
// script language, runs and includes script files with arguments, keeps the
// printed output lines, an edit line with history and command completion,
// twelve script keys, the variable levels and aliases of the scripts, and a
// running checksum of the script text it reads.
//
// Two consoles live for the whole run: the main console (start-up, loaders,
// the in-game console, console commands) and the network console (the remote
// console). The current console is the one whose statement is running a
// command, so that commands act on the right console. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ConsoleCommand.h"

namespace orka::tes2::io {

class GameInputState;

class OldConsole {
 public:
  // Statement result codes.
  enum Result { ResultText = 0, ResultDone = 1, ResultError = 2, ResultEcho = 3 };
  using ExitCallback = void (*)();

  static constexpr int c_levelCount = 10;
  static constexpr int c_editLineMax = 255;
  static constexpr int c_scriptKeyCount = 12;

  OldConsole();
  virtual ~OldConsole();
  OldConsole(const OldConsole&) = delete;
  OldConsole& operator=(const OldConsole&) = delete;

  // Runs every complete line of text (a line ends at a line feed; text after
  // the last one does not run) and appends each statement's result to output.
  void executeText(const std::string& text, std::string& output, bool echoInput,
                   bool printResults, bool addToHistory, bool quiet, bool fromScript);
  // Runs each text as one line; one output per text. Used by the remote console.
  void executeLines(const std::vector<std::string>& lines, std::vector<std::string>& outputs,
                    bool echoInput, bool printResults, bool addToHistory);
  // The command word of each line executeText would run of the text, for an
  // audit line that must not show the arguments (they may hold passwords).
  static std::vector<std::string> commandWords(const std::string& text);
  // Carries out one statement; fills result and returns a Result code.
  int execute(const std::string& statement, std::string& result, ConsoleAccess callerAccess);

  // Adds text to the output lines, split at line feeds and wrapped at maxLineSize.
  void print(const std::string& text);

  // Edits the edit line with one key; true for the scroll keys 2 and 6.
  bool handleKey(int character);
  // Feeds one key (0xE0 prefixes the extended keys "H" up and "P" down), then
  // hands out the edit line and the output lines added since the last call.
  void processKey(int character, std::string& editLine, std::vector<std::string>& newLines);
  // Keys from the game inputs: up, down, page up, page down (at most one per call).
  void handleGameInput(const GameInputState& state);
  // Runs the script of the first pressed script key that has a binding.
  void runScriptKeys(const GameInputState& state);
  // When a script key's script last ran (the platform counter's seconds, -1
  // before any), for the program's state report.
  double getScriptKeySeconds() const { return m_scriptKeySeconds; }
  // The last `maximum` lines to draw, the prompt with the edit line last.
  void getVisibleLines(int maximum, std::vector<std::string>& out) const;

  // Runs a script file in a new variable level with v_arg1..v_arg8, v_noArg and
  // v_result; output receives v_result, or the file message when it fails.
  bool run(const std::string& fileName, const std::vector<std::string>& arguments,
           std::string& output);
  // Like run for a script the program names in full: from the file manager's
  // root, or an absolute path of the system. Neither the working path nor the
  // leading separator's meaning for scripts applies, so a settings file in the
  // documents folder ("/home/...") keeps its root.
  bool runPath(const std::string& path, const std::vector<std::string>& arguments,
               std::string& output);
  // Like run in the includer's level (".inc" by default).
  bool include(const std::string& fileName, const std::vector<std::string>& arguments,
               std::string& output);

  bool bindKeyToScript(int index, const std::string& path);  // index 1..12
  const std::string& getKeyBinding(int index) const;          // "" outside 1..12
  void setExitCallback(ExitCallback callback) { m_exitCallback = callback; }

  // In the current level: true when created; a redefined variable takes the
  // new value and gives false, a redefined constant keeps its value.
  bool defineVariable(const std::string& name, const std::string& value);
  bool defineConstant(const std::string& name, const std::string& value);
  // Sets the innermost variable of that name; false when no level has it.
  bool setVariable(const std::string& name, const std::string& value);
  // The value of a token: variables (v_) and constants (c_) searched from the
  // current level down, anything else itself. False with a message on failure.
  bool substitute(const std::string& token, std::string& out, std::string& error) const;
  // "name value[ (level)]\n" for every entry whose name begins with prefix.
  std::string listVariables(const std::string& prefix) const;
  std::string listConstants(const std::string& prefix) const;

  void setEchoErrors(bool on) { m_echoErrors = on; }
  // Told of every line that answers an error (script name, line, answer),
  // whether or not it is echoed: a tool run can then judge its scripts.
  using ErrorListener = std::function<void(const std::string& script, const std::string& line,
                                           const std::string& answer)>;
  void setErrorListener(ErrorListener listener) { m_errorListener = std::move(listener); }
  bool getEchoErrors() const { return m_echoErrors; }
  void setEcho(bool on) { m_echo = on; }
  bool getEcho() const { return m_echo; }
  void setMaxLineSize(int size) { m_maxLineSize = size < 1 ? 1 : size; }
  int getMaxLineSize() const { return m_maxLineSize; }
  void setMaxHistorySize(int size);
  int getMaxHistorySize() const { return m_maxHistorySize; }
  void setMaxCommandHistorySize(int size);
  int getMaxCommandHistorySize() const { return m_maxCommandHistorySize; }
  void setUseRelativePaths(bool on) { m_useRelativePaths = on; }
  bool getUseRelativePaths() const { return m_useRelativePaths; }
  const std::string& getWorkingPath() const { return m_workingPath; }
  void setWorkingPath(const std::string& path) { m_workingPath = path; }
  const std::string& getCurrentScript() const { return m_currentScript; }
  void setAccessLevel(ConsoleAccess level) { m_accessLevel = level; }
  ConsoleAccess getAccessLevel() const { return m_accessLevel; }
  void setEditLine(const std::string& text);
  const std::string& getEditLine() const { return m_editLine; }
  const std::deque<std::string>& getOutputLines() const { return m_outputLines; }
  const std::deque<std::string>& getCommandHistory() const { return m_commandHistory; }
  int getLevel() const { return m_levelNumber; }

  void setScriptChecksum(uint32_t value) { m_scriptChecksum = value; }
  uint32_t getScriptChecksum() const { return m_scriptChecksum; }
  void resetScriptChecksum() { m_scriptChecksum = 0; }
  void enableScriptChecksum(bool on) { m_scriptChecksumEnabled = on; }
  bool isScriptChecksumEnabled() const { return m_scriptChecksumEnabled; }

 private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using NameMap = std::map<std::string, std::string, NoCaseLess>;

  // The block state of a level; reset whenever the level is entered or left.
  struct Control {
    bool recording = false;
    std::vector<std::string> body;
    int nestedWhile = 0;
    std::string condition[3];
    int commentDepth = 0;
    int noExecutionDepth = 0;
    int skippedIfDepth = 0;
    bool inIf = false;
    bool branchActive = false;
    bool branchTaken = false;
    bool elseSeen = false;
    bool returned = false;
  };
  struct Level {
    NameMap variables;
    NameMap constants;
    Control control;
  };
  struct LevelMark {
    int number;
    size_t shared;
  };

  struct Tokens;
  int executeStatement(const std::string& statement, const std::string& word,
                       size_t wordEnd, std::string& result, ConsoleAccess callerAccess);
  int runLoop(std::string& result);
  int runCommand(const std::string& word, Tokens& tokens, std::string& result,
                 ConsoleAccess callerAccess);
  int defineAlias(const std::string& name, const std::string& text, std::string& result);
  bool readTokens(const char* p, const char* end, bool nameToken, Tokens& tokens,
                  std::string& error) const;

  std::string listNames(bool variables, const std::string& prefix) const;
  void enterLevel();
  void leaveLevel();
  LevelMark levelMark() const { return {m_levelNumber, m_sharedEntries.size()}; }
  void leaveLevelsTo(const LevelMark& mark);
  Control& control() { return m_levels[m_levelNumber].control; }

  bool runFile(const std::string& fileName, const std::vector<std::string>& arguments,
               std::string& output, bool isInclude, bool fullPath = false);
  // Blanks each line of the script text that holds an unreadable byte and
  // logs it with the file and line number; the rest of the file still runs.
  static void skipUnreadableLines(const std::string& path, std::string& text);
  std::string resolveScriptPath(const std::string& fileName, const char* extension,
                                bool fullPath) const;
  void addToHistory(const std::string& line);
  void appendOutputLine(const std::string& line);
  void completeCommand();
  std::string signatureOf(ConsoleCommand* command) const;

  std::deque<std::string> m_outputLines;
  int m_maxHistorySize = 1024;
  int m_newLines = 0;
  std::deque<std::string> m_commandHistory;
  int m_maxCommandHistorySize = 10;
  std::string m_editLine;
  int m_maxLineSize = 77;
  std::string m_prompt = "> ";
  int m_scrollStep = 8;
  int m_scrollPosition = 0;
  int m_historyIndex = 0;
  bool m_useRelativePaths = false;
  std::string m_workingPath;
  std::string m_currentScript;
  ConsoleAccess m_accessLevel = c_endUserAccess;
  std::string m_keyBindings[c_scriptKeyCount + 1];
  double m_scriptKeySeconds = -1.0;
  ExitCallback m_exitCallback = nullptr;
  size_t m_completionLength = 10000;
  bool m_completionObjectMode = false;
  int m_completionRepeat = 0;
  bool m_extendedKey = false;
  bool m_echoErrors = true;
  ErrorListener m_errorListener;
  bool m_echo = true;
  std::string m_scriptName;
  int m_lineNumber = 0;
  Level m_levels[c_levelCount];
  int m_levelNumber = 0;
  // Blocks entered beyond the last level share it; their saved block states.
  std::vector<Control> m_sharedEntries;
  bool m_cameFromArchive = false;
  int m_scriptNesting = 0;  // scripts running inside each other
  NameMap m_aliases;
  int m_aliasDepth = 0;
  uint32_t m_scriptChecksum = 0;
  bool m_scriptChecksumEnabled = false;
};

OldConsole* getMainConsole();
OldConsole* getNetworkConsole();
// The console whose statement runs a command; the main console at start.
OldConsole* getCurrentConsole();
void setCurrentConsole(OldConsole* console);
// Output that nobody reads (script-key runs, the Console run command).
std::string& getConsoleSink();

// Defines a "c_" constant in the main and then the network console; true when both did.
bool defineConsoleConstant(const std::string& name, const std::string& value);

}  // namespace orka::tes2::io
