#include "LogCapture.h"

#include "engine/core/Debug.h"

namespace orka::tes2::test {

namespace {

std::vector<LoggedMessage> g_messages;

void collect(int level, const std::string&, const std::string& fileName, int line,
             const std::string&, const std::string& message, const std::string&) {
  g_messages.push_back({level, fileName, line, message});
}

}  // namespace

LogCapture::LogCapture() {
  g_messages.clear();
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, collect);
}

LogCapture::~LogCapture() {
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, nullptr);
  g_messages.clear();
}

const std::vector<LoggedMessage>& LogCapture::messages() const { return g_messages; }

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (const auto& m : g_messages) out.push_back(m.message);
  return out;
}

void LogCapture::clear() { g_messages.clear(); }

}  // namespace orka::tes2::test
