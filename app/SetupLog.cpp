// The log handler of every level and the application's language.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppHosts.h"
#include "app/ExitStatus.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/io/IStream.h"
#include "engine/io/OldConsole.h"
#include "engine/net/RemoteConsoleServices.h"
#include "engine/sound/ScriptPreprocessor.h"

namespace orka::ks {

namespace {

using namespace tes2;

const char* const c_levelNames[c_debugLevelCount] = {"Debug", "Info", "Warning", "Assert", "Error", "Log"};

// Static initialisation runs on the main thread.
const std::thread::id s_mainThread = std::this_thread::get_id();

// Guards the log file and the queue below; messages can end on any thread.
std::mutex s_lock;
// Console texts (Info, Warning) and error reports (Assert, Error) of other
// threads, for the main thread's next frame.
std::vector<std::pair<int, std::string>> s_pending;

// Whether a failed write of the log was told on stderr: once is enough, the
// program goes on without its log lines.
bool s_unwritableTold = false;

void writeRaw(io::IStream* file, const std::string& text, const std::string& name) {
  if (!file || text.empty()) return;
  const std::string lines = timeStampedLines(text, std::time(nullptr));
  // Other processes in the folder may append to the same file: write at its end.
  file->seek(io::SOEnd, 0);
  errno = 0;
  const uint32_t put = file->write(lines.data(), static_cast<uint32_t>(lines.size()));
  if (put == lines.size() || s_unwritableTold) return;
  const int error = errno;
  s_unwritableTold = true;
  std::fprintf(stderr, "The log file %s cannot be written (%s): the program goes on without it\n", name.c_str(),
               error ? std::strerror(error) : "short write");
  std::fflush(stderr);
}

void deliver(int level, const std::string& text) {
  if (level == DTAssert || level == DTError) {
    if (Setup* setup = app()) {
      setup->showError(text);
    } else {
      std::fputs(text.c_str(), stderr);
      std::fflush(stderr);
    }
  } else if (io::OldConsole* console = io::getMainConsole()) {
    console->print(text);
  }
}

}  // namespace

std::string timeStampedLines(const std::string& text, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  const size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  std::string out;
  out.reserve(text.size() + 2 * length);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    // An empty line stays empty: it only separates.
    if (text[start] != '\n') out.append(stamp, length);
    out.append(text, start, end - start);
    start = end;
  }
  return out;
}

void Setup::logMessage(int level, const std::string& module, const std::string&, int line,
                       const std::string& expression, const std::string& message, const std::string& sourcePath) {
  if (level < 0 || level >= c_debugLevelCount) return;
  const bool severe = level == DTAssert || level == DTError;
  if (debugCallbackDisabled && !severe) return;
  const std::string name = c_levelNames[level];
  const bool onMainThread = std::this_thread::get_id() == s_mainThread;

  const std::string file = treeRelativePath(sourcePath);
  std::string formatted = file + "(" + std::to_string(line) + "): " + name + ": " + module + ": ";
  if (level == DTAssert) formatted += "(" + expression + ") ";
  formatted += message + "\n";
  // Without a window the terminal is the operator's: a log line as the log
  // has it, an error in one line (the report's block goes to the log only).
  const bool terminalLines = !displayActive && !debugOutputShown;
  if (!debugOutputOnlyToFile) {
    if (debugOutputShown) std::fputs(formatted.c_str(), stderr);
    else if (terminalLines && level == DTLog) std::fputs((message + "\n").c_str(), stderr);
  }
  if (terminalLines && severe) std::fputs((name + ": " + module + ": " + message + "\n").c_str(), stderr);
  if (logListener) logListener->add(level == DTLog ? message : formatted.substr(0, formatted.size() - 1));

  if (level == DTLog) {
    std::lock_guard<std::mutex> guard(s_lock);
    writeRaw(logFile, message + "\n", logFileName);
    return;
  }
  std::string text;
  if (level == DTInfo) {
    text = message + "\n";
  } else if (level == DTWarning) {
    text = name + "[" + module + "] : " + message + "\n";
  } else if (severe) {
    text = "Debug assertion failed!\n\nModule: " + module + "\nFile: " + file +
           "\nLine: " + std::to_string(line) + "\n\n";
    if (!expression.empty()) text += "Expression: " + expression + "\n";
    if (!message.empty()) text += "Text: " + message + "\n";
    // The console's script belongs to the main thread; other threads leave it out.
    io::OldConsole* console = onMainThread ? io::getMainConsole() : nullptr;
    text += "\nCurrent confile:" + (console ? console->getCurrentScript() : std::string()) + "\n";
    {
      std::lock_guard<std::mutex> guard(s_lock);
      writeRaw(logFile, text, logFileName);
    }
    if (doNotDisplayErrorWindow) {
      std::fflush(nullptr);
      std::_Exit(c_exitErrorWithoutWindow);
    }
    if (terminalLines) return;
  } else {
    return;  // Debug
  }
  if (onMainThread) {
    deliver(level, text);
  } else {
    std::lock_guard<std::mutex> guard(s_lock);
    s_pending.emplace_back(level, std::move(text));
  }
}

bool Setup::debugOutputRequested() {
  const char* value = std::getenv("KESTAL_DEBUG_OUTPUT");
  return value && *value && std::string(value) != "0";
}

void Setup::flushPendingMessages() {
  std::vector<std::pair<int, std::string>> pending;
  {
    std::lock_guard<std::mutex> guard(s_lock);
    pending.swap(s_pending);
  }
  for (const auto& [level, text] : pending) deliver(level, text);
}

int32_t Setup::getLanguageId() {
  if (languageId != 9) return languageId;
  // The installation's language setting is not consulted: the game is English.
  const std::string name = "English";
  static const std::pair<const char*, int32_t> c_ids[] = {{"English", 0}, {"French", 2},   {"Italian", 3},
                                                         {"German", 1},  {"Spanish", 4},  {"Japanese", 6},
                                                         {"Korean", 7},  {"Chinese", 8}};
  languageId = 0;
  for (const auto& [word, id] : c_ids)
    if (name == word) languageId = id;
  return languageId;
}

std::string Setup::getLanguageName() { return Localization::getLanguageName(getLanguageId()); }

void Setup::addLanguageRunTimeDirectory(const std::string& directory) {
  std::string value = directory;
  if (menu && menu->getLocalizedDialog()) {
    std::string voice = getLanguageName();
    value = voice == "Japanese" || voice == "German" ? voice : "UsEnglish";
  }
  if (scriptPreprocessor) scriptPreprocessor->setVariable("Language", value);
}

}  // namespace orka::ks
