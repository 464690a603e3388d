#pragma once
// Log messages: a statement builds a DebugMessage for a level with its source
// location, streams the text into it, and the message goes to the handler of
// that level when the statement ends, unless the level's directory filter holds
// it back. Formatting and writing belong to the application's handler.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/BuildProfile.h"

namespace orka::tes2 {

enum DebugType : int32_t {
  DTDebug = 0,
  DTInfo = 1,
  DTWarning = 2,
  DTAssert = 3,
  DTError = 4,
  DTLog = 5,
};
constexpr int c_debugLevelCount = 6;

using DebugHandler = void (*)(int level, const std::string& directory, const std::string& fileName,
                              int line, const std::string& expression, const std::string& message,
                              const std::string& sourcePath);

class DebugMessage {
 public:
  DebugMessage(int level, const char* sourcePath, int line, const char* expression);
  ~DebugMessage();  // delivers the message
  DebugMessage(const DebugMessage&) = delete;
  DebugMessage& operator=(const DebugMessage&) = delete;

  std::ostringstream& stream() { return m_stream; }

 private:
  int m_level;
  std::string m_sourcePath;
  std::string m_expression;
  int m_line;
  std::ostringstream m_stream;
};

void setDebugHandler(int level, DebugHandler handler);

// Filter operations behind the Debug console commands. A level outside 0..5 is
// refused with a log message and changes nothing; the result says whether it applied.
bool turnOnAllDebug(int level);
bool turnOffAllDebug(int level);
bool turnOnDebug(int level, const std::string& directory);
bool turnOffDebug(int level, const std::string& directory);

// Splits a source path into its directory and file names (either separator).
void splitSourcePath(const std::string& path, std::string& directory, std::string& fileName);

// The engine's case-folding 32-bit string hash.
uint32_t hashStringNoCase(const char* text, size_t length);
inline uint32_t hashStringNoCase(const std::string& text) {
  return hashStringNoCase(text.data(), text.size());
}

// Whether statements of a level exist in the running profile: the game has
// only DTError and DTLog, the launcher every level.
bool isDebugLevelBuilt(int level);

// The source path of a message relative to the source tree ("app/Setup.cpp"),
// whichever folder the build compiled it from; a path from outside the tree
// comes back as it is.
std::string treeRelativePath(const std::string& sourcePath);

}  // namespace orka::tes2

// A one-pass loop rather than if/else, so that an unbraced `if (x) ORKA_LOG(...)`
// has no dangling else.
#define ORKA_LOG_AT(level, path, line, expr)                                            \
  for (bool orka_logOnce_ = ::orka::tes2::isDebugLevelBuilt(level); orka_logOnce_;      \
       orka_logOnce_ = false)                                                           \
  ::orka::tes2::DebugMessage((level), (path), (line), (expr)).stream()

// ORKA_LOG(DTError) << "text";
#define ORKA_LOG(level) ORKA_LOG_AT((level), __FILE__, __LINE__, "")

// Launcher-profile assertion: reports a violated invariant at DTAssert and goes on.
#define ORKA_ASSERT(expr, message)                                                     \
  do {                                                                                 \
    if (::orka::tes2::isLauncherProfile() && !(expr))                                  \
      ::orka::tes2::DebugMessage(::orka::tes2::DTAssert, __FILE__, __LINE__, #expr).stream() \
          << message;                                                                  \
  } while (0)
