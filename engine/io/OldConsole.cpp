// The console's text runner, output, edit line, history, completion, script
// keys and script files. The statement language is in OldConsoleScript.cpp.
#include "engine/io/OldConsole.h"

#include <algorithm>
#include <set>

#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/io/Crc32.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamHolder.h"
#include "platform/sys/Time.h"

namespace orka::tes2::io {

namespace {

// A script larger than this is refused as unreadable rather than allocated.
constexpr uint32_t c_maxScriptSize = 256u * 1024u * 1024u;
// Scripts that run or include each other deeper than this are refused, so a
// script that runs itself ends with a message instead of exhausting the stack.
constexpr int c_maxScriptNesting = 64;

// Key codes of the edit line.
enum Key {
  KeyNone = 0,
  KeyScrollUp = 2,
  KeyScrollDown = 6,
  KeyBackspace = 8,
  KeyTab = 9,
  KeyEnter = 13,
  KeyHistoryDown = 14,
  KeyHistoryUp = 16,
  KeyClear = 127,
  KeyExtended = 0xE0,
};

}  // namespace

OldConsole::OldConsole() = default;
OldConsole::~OldConsole() {
  // A console that goes away must not stay current.
  if (getCurrentConsole() == this) setCurrentConsole(nullptr);
}

// ---- running text ----

void OldConsole::executeText(const std::string& text, std::string& output, bool echoInput,
                             bool printResults, bool addToHistoryFlag, bool quiet,
                             bool fromScript) {
  size_t start = 0;
  std::string line;
  std::string result;
  while (true) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // text after the last line feed does not run
    line.assign(text, start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();

    if (echoInput) print(m_prompt + line);
    if (addToHistoryFlag && !line.empty()) addToHistory(line);
    if (line.empty()) continue;

    ConsoleAccess caller = (fromScript || (m_accessLevel & c_fullAccess))
                               ? c_totalAccess
                               : c_endUserAccess | (m_accessLevel & c_operatorAccess);
    int code = execute(line, result, caller);
    switch (code) {
      case ResultError:
        if (m_errorListener) m_errorListener(m_scriptName, line, result);
        if (!quiet && m_echoErrors) {
          print("Error " + m_scriptName + " (" + std::to_string(m_lineNumber) + "): " + line);
          print("Error " + m_scriptName + ": " + result);
        } else if (printResults) {
          print("Error: " + result);
        }
        break;
      case ResultEcho:
        if ((!quiet && m_echo) || printResults) print("Echo: " + result);
        break;
      case ResultText:
        if (printResults) print(result);
        break;
      default:
        break;
    }
    if (fromScript) ++m_lineNumber;
    output += result;
  }
}

void OldConsole::executeLines(const std::vector<std::string>& lines,
                              std::vector<std::string>& outputs, bool echoInput, bool printResults,
                              bool addToHistoryFlag) {
  for (const std::string& line : lines) {
    std::string output;
    executeText(line + "\n", output, echoInput, printResults, addToHistoryFlag, false, false);
    outputs.push_back(std::move(output));
  }
}

// ---- output ----

void OldConsole::appendOutputLine(const std::string& line) {
  if (m_maxHistorySize <= 0) return;
  while (static_cast<int>(m_outputLines.size()) >= m_maxHistorySize) m_outputLines.pop_front();
  m_outputLines.push_back(line);
  ++m_newLines;
}

void OldConsole::print(const std::string& text) {
  size_t width = static_cast<size_t>(m_maxLineSize);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t length = end - start;
    if (length > 0) {
      // The first chunk holds width + 1 characters, the others a space and width.
      size_t first = length < width + 1 ? length : width + 1;
      appendOutputLine(text.substr(start, first));
      std::string chunk;
      for (size_t pos = first; pos < length; pos += width) {
        chunk.assign(1, ' ');
        chunk.append(text, start + pos, std::min(width, length - pos));
        appendOutputLine(chunk);
      }
    }
    start = end + 1;
  }
}

void OldConsole::setMaxHistorySize(int size) {
  m_maxHistorySize = size;
  while (!m_outputLines.empty() && static_cast<int>(m_outputLines.size()) > size)
    m_outputLines.pop_front();
}

void OldConsole::setMaxCommandHistorySize(int size) {
  m_maxCommandHistorySize = size;
  while (!m_commandHistory.empty() && static_cast<int>(m_commandHistory.size()) > size)
    m_commandHistory.pop_front();
}

void OldConsole::addToHistory(const std::string& line) {
  if (!m_commandHistory.empty() && m_commandHistory.back() == line) return;
  if (m_maxCommandHistorySize <= 0) return;
  while (static_cast<int>(m_commandHistory.size()) >= m_maxCommandHistorySize)
    m_commandHistory.pop_front();
  m_commandHistory.push_back(line);
}

void OldConsole::getVisibleLines(int maximum, std::vector<std::string>& out) const {
  if (maximum < 1) return;
  int k = static_cast<int>(m_outputLines.size());
  int first = 0;
  int count = k;
  if (maximum - 1 < k) {
    first = k - m_scrollPosition * m_scrollStep - (maximum - 1);
    if (first < 0) first = 0;
    count = maximum - 1;
  }
  if (m_scrollPosition != 0) --count;
  for (int i = first; i < first + count && i < k; ++i) out.push_back(m_outputLines[i]);
  if (m_scrollPosition != 0) out.push_back(std::string(60, '+'));
  out.push_back(m_prompt + m_editLine);
}

// ---- edit line ----

void OldConsole::setEditLine(const std::string& text) {
  m_editLine = text.substr(0, c_editLineMax);
}

bool OldConsole::handleKey(int character) {
  switch (character) {
    case KeyEnter: {
      std::string line = m_editLine + "\n";
      std::string discarded;
      executeText(line, discarded, true, true, true, false, false);
      m_editLine.clear();
      break;
    }
    case KeyBackspace:
      if (!m_editLine.empty()) m_editLine.pop_back();
      break;
    case KeyClear:
      m_editLine.clear();
      break;
    case KeyTab:
      completeCommand();
      break;
    case KeyHistoryUp:
    case KeyHistoryDown:
      if (!m_commandHistory.empty()) {
        int size = static_cast<int>(m_commandHistory.size());
        m_historyIndex += character == KeyHistoryUp ? -1 : 1;
        if (m_historyIndex < 0) m_historyIndex = size - 1;
        if (m_historyIndex >= size) m_historyIndex = 0;
        setEditLine(m_commandHistory[m_historyIndex]);
      }
      break;
    case KeyScrollUp:
    case KeyScrollDown: {
      int steps = static_cast<int>(m_outputLines.size()) / m_scrollStep;
      if (steps != 0) {
        m_scrollPosition += character == KeyScrollUp ? 1 : -1;
        if (m_scrollPosition < 0) m_scrollPosition = 0;
        if (m_scrollPosition > steps - 1) m_scrollPosition = steps - 1;
      }
      break;
    }
    case KeyNone:
      break;
    default:
      if (static_cast<int>(m_editLine.size()) < m_maxLineSize &&
          static_cast<int>(m_editLine.size()) < c_editLineMax)
        m_editLine += static_cast<char>(character);
      break;
  }
  if (character != KeyHistoryUp && character != KeyHistoryDown) m_historyIndex = 0;
  bool scroll = character == KeyScrollUp || character == KeyScrollDown;
  if (!scroll) m_scrollPosition = 0;
  return scroll;
}

void OldConsole::processKey(int character, std::string& editLine,
                            std::vector<std::string>& newLines) {
  if (m_extendedKey) {
    if (character == 'H')
      character = KeyHistoryUp;
    else if (character == 'P')
      character = KeyHistoryDown;
    m_extendedKey = false;
  } else if (character == KeyExtended) {
    m_extendedKey = true;
    return;
  }
  handleKey(character);
  editLine = m_editLine;
  int count = m_newLines < static_cast<int>(m_outputLines.size())
                  ? m_newLines
                  : static_cast<int>(m_outputLines.size());
  for (int i = static_cast<int>(m_outputLines.size()) - count;
       i < static_cast<int>(m_outputLines.size()); ++i)
    newLines.push_back(m_outputLines[i]);
  m_newLines = 0;
}

void OldConsole::handleGameInput(const GameInputState& state) {
  static const struct {
    int input;
    int key;
  } keys[] = {{c_GIUp, KeyHistoryUp},
              {c_GIDown, KeyHistoryDown},
              {c_GIPageUp, KeyScrollUp},
              {c_GIPageDown, KeyScrollDown}};
  for (const auto& entry : keys)
    if (state.hasInput(entry.input) && state.values[entry.input] > 0.5f) {
      handleKey(entry.key);
      return;
    }
}

// ---- script keys ----

bool OldConsole::bindKeyToScript(int index, const std::string& path) {
  if (index < 1 || index > c_scriptKeyCount) return false;
  m_keyBindings[index] = path;
  return true;
}

const std::string& OldConsole::getKeyBinding(int index) const {
  static const std::string empty;
  if (index < 1 || index > c_scriptKeyCount) return empty;
  return m_keyBindings[index];
}

void OldConsole::runScriptKeys(const GameInputState& state) {
  for (int slot = 1; slot <= c_scriptKeyCount; ++slot) {
    int input = scriptKeyGameInput(slot);
    if (!state.hasInput(input) || !(state.values[input] > 0.5f) || m_keyBindings[slot].empty())
      continue;
    std::string path = m_keyBindings[slot];  // the script may rebind its own key
    m_scriptKeySeconds = platform::counterSeconds();
    run(path, {}, getConsoleSink());
    return;
  }
}

// ---- command completion ----

std::string OldConsole::signatureOf(ConsoleCommand* command) const {
  const ConsoleDictionary& dictionary = consoleDictionary();
  int min = command->getMinArguments();
  int max = command->getMaxArguments();
  std::string out;
  for (int i = 0; i < max; ++i) {
    out += (i == min && min != max) ? " [" : " ";
    out += dictionary.getDisplayTypeName(command->getArgumentType(i));
  }
  if (min != max) out += "]";
  out += " -> ";
  out += dictionary.getDisplayTypeName(command->getReturnType());
  return out;
}

void OldConsole::completeCommand() {
  const std::string line = m_editLine;
  size_t wordEnd = 0;
  while (wordEnd < line.size() && line[wordEnd] != ' ' && line[wordEnd] != '\t') ++wordEnd;
  const std::string word = line.substr(0, wordEnd);
  bool hasSecondWord = false;
  for (size_t i = wordEnd; i < line.size(); ++i)
    if (line[i] != ' ' && line[i] != '\t') hasSecondWord = true;

  if (line.size() == m_completionLength)
    ++m_completionRepeat;
  else
    m_completionRepeat = 0;
  if (m_completionRepeat == 1 || (m_completionRepeat == 2 && !m_completionObjectMode))
    print(m_prompt + line);
  if (hasSecondWord) return;

  size_t dot = word.find('.');
  bool objectMode = dot == std::string::npos;
  m_completionObjectMode = objectMode;
  const std::string objectPart = word.substr(0, dot);

  // Candidates: their completion texts (what is compared) and edit texts.
  std::vector<std::string> compareTexts;
  std::vector<std::string> editTexts;
  std::set<std::string> seenObjects;
  for (ConsoleCommand* command : consoleDictionary().getCommandList()) {
    if (!command->isActive()) continue;
    const std::string object = command->getObjectName();
    if (objectMode) {
      if (!seenObjects.insert(toLowerCopy(object)).second) continue;
      std::string text = object + ".";
      if (!startsWithNoCase(text, objectPart, objectPart.size())) continue;
      if (m_completionRepeat == 1) print(text);
      compareTexts.push_back(text);
      editTexts.push_back(object + ". ");
    } else {
      if (!equalsNoCase(object, objectPart)) continue;
      if (!(m_accessLevel & c_fullAccess) && (command->getAccess() & c_fullAccess) &&
          !(command->getAccess() & m_accessLevel & c_operatorAccess))
        continue;
      std::string text = object + "." + command->getName() + " ";
      if (!startsWithNoCase(text, word, word.size())) continue;
      if (m_completionRepeat == 1) print(text);
      if (m_completionRepeat == 2) print(text + signatureOf(command));
      compareTexts.push_back(text);
      editTexts.push_back(text);
    }
  }

  m_completionLength = line.size();
  if (compareTexts.empty()) return;
  size_t shortest = compareTexts[0].size();
  for (const std::string& text : compareTexts) shortest = std::min(shortest, text.size());
  size_t n = word.size();
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  while (n < shortest) {
    char c = lower(compareTexts[0][n]);
    bool agree = true;
    for (const std::string& text : compareTexts)
      if (lower(text[n]) != c) agree = false;
    if (!agree) break;
    ++n;
  }
  if (n < word.size()) n = word.size();
  setEditLine(editTexts[0].substr(0, n));
  m_completionLength = m_editLine.size();
}

// ---- script files ----

std::string OldConsole::resolveScriptPath(const std::string& fileName, const char* extension,
                                          bool fullPath) const {
  std::string path = fileName;
  if (path.find('.') == std::string::npos) path += extension;
  if (m_useRelativePaths && !fullPath) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
      path.erase(0, 1);
    else
      path = m_workingPath + path;
  }
  unifySeparators(path, '/');
  return path;
}

bool OldConsole::run(const std::string& fileName, const std::vector<std::string>& arguments,
                     std::string& output) {
  return runFile(fileName, arguments, output, false);
}

bool OldConsole::runPath(const std::string& path, const std::vector<std::string>& arguments,
                         std::string& output) {
  return runFile(path, arguments, output, false, true);
}

bool OldConsole::include(const std::string& fileName, const std::vector<std::string>& arguments,
                         std::string& output) {
  return runFile(fileName, arguments, output, true);
}

bool OldConsole::runFile(const std::string& fileName, const std::vector<std::string>& arguments,
                         std::string& output, bool isInclude, bool fullPath) {
  const std::string path = resolveScriptPath(fileName, isInclude ? ".inc" : ".con", fullPath);
  if (m_scriptNesting >= c_maxScriptNesting) {
    output = "Scripts nested too deep: " + path + "!";
    return false;
  }
  StreamHolder stream;
  if (!stream.open(path, 2, 0, 0)) {
    output = "Could not open file: " + path + "!";
    return false;
  }
  // The archive right of a script lasts while it runs; the caller's comes back after.
  bool savedCameFromArchive = m_cameFromArchive;
  if (!isInclude) m_cameFromArchive = openedFromArchive;
  struct RestoreArchive {
    OldConsole* console;
    bool saved;
    bool active;
    ~RestoreArchive() {
      if (active) console->m_cameFromArchive = saved;
    }
  } restoreArchive{this, savedCameFromArchive, !isInclude};

  uint32_t size = stream.getSize();
  if (size == 0) return true;
  if (size > c_maxScriptSize) {
    output = "Could not read file: " + path + "!";
    return false;
  }
  std::string text(size, '\0');
  if (stream.read(text.data(), size) < size) {
    output = "Could not read file: " + path + "!";
    return false;
  }
  stream.reset();
  text += '\n';
  if (m_scriptChecksumEnabled)
    Crc32::update(m_scriptChecksum, text.data(), static_cast<int32_t>(text.size()));
  skipUnreadableLines(path, text);

  LevelMark mark = levelMark();
  if (!isInclude) enterLevel();
  std::string savedScriptName = m_scriptName;
  int savedLineNumber = m_lineNumber;
  std::string savedWorkingPath = m_workingPath;
  std::string savedCurrentScript = m_currentScript;
  m_scriptName = path;
  m_currentScript = path;
  m_lineNumber = 0;
  if (m_useRelativePaths) {
    size_t slash = path.rfind('/');
    m_workingPath = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }

  int highest = 0;
  for (int i = 0; i < 8; ++i)
    if (i < static_cast<int>(arguments.size()) && !arguments[i].empty()) highest = i + 1;
  defineVariable("v_noArg", std::to_string(highest));
  for (int i = 0; i < 8; ++i)
    defineVariable("v_arg" + std::to_string(i + 1),
                   i < static_cast<int>(arguments.size()) ? arguments[i] : std::string());
  defineVariable("v_result", "");

  std::string discarded;
  ++m_scriptNesting;
  executeText(text, discarded, false, false, false, false, true);
  --m_scriptNesting;

  std::string value;
  std::string error;
  if (substitute("v_result", value, error)) output = value;

  m_scriptName = savedScriptName;
  m_lineNumber = savedLineNumber;
  m_workingPath = savedWorkingPath;
  m_currentScript = savedCurrentScript;
  if (!isInclude) leaveLevelsTo(mark);
  return true;
}

namespace {

// A byte no script line holds: a NUL or another control character than tab,
// carriage return and line feed.
bool unreadable(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7f;
}

}  // namespace

void OldConsole::skipUnreadableLines(const std::string& path, std::string& text) {
  constexpr int c_linesTold = 10;
  int line = 1;
  int skipped = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (std::any_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.begin() + static_cast<std::ptrdiff_t>(end),
                    unreadable)) {
      if (++skipped <= c_linesTold)
        ORKA_LOG(DTLog) << path << " (" << line << "): unreadable character, line skipped";
      // Blanked, not removed: the lines after keep their numbers.
      text.replace(start, end - start, std::string());
      end = start;
    }
    start = end + 1;
    ++line;
  }
  if (skipped > 0)
    ORKA_LOG(DTLog) << path << " read in part: " << skipped << " line" << (skipped == 1 ? "" : "s")
                      << " with unreadable characters skipped";
}

// ---- the process's consoles ----

OldConsole* getMainConsole() {
  static OldConsole* console = new OldConsole();  // lives until the process ends
  return console;
}

OldConsole* getNetworkConsole() {
  static OldConsole* console = new OldConsole();
  return console;
}

namespace {
OldConsole* s_currentConsole = nullptr;
// Created in order at start-up: the main console, the network console, then current.
struct ConsoleStartup {
  ConsoleStartup() {
    getMainConsole();
    getNetworkConsole();
    if (!s_currentConsole) s_currentConsole = getMainConsole();
  }
} s_consoleStartup;
}  // namespace

OldConsole* getCurrentConsole() { return s_currentConsole ? s_currentConsole : getMainConsole(); }

void setCurrentConsole(OldConsole* console) { s_currentConsole = console; }

std::string& getConsoleSink() {
  static std::string* sink = new std::string();
  return *sink;
}

bool defineConsoleConstant(const std::string& name, const std::string& value) {
  if (name.size() < 2 || !startsWithNoCase(name, "c_", 2)) return false;
  if (!getMainConsole()->defineConstant(name, value)) return false;
  return getNetworkConsole()->defineConstant(name, value);
}

}  // namespace orka::tes2::io
