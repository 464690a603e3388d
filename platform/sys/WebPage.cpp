#include "platform/sys/WebPage.h"

#include <strings.h>

#include <cstdlib>
#include <mutex>

#include "platform/sys/ChildProcess.h"

namespace orka::platform {

namespace {

WebPageOpener g_opener = nullptr;

// Openers started and not yet reaped: each would stay a zombie while the game runs.
std::mutex g_openersMutex;
std::vector<int> g_openers;

bool startsWithNoCase(const std::string& text, const char* prefix, size_t length) {
  return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

size_t reapLocked() {
  std::erase_if(g_openers, [](int pid) { return pollChild(pid) != ChildState::Running; });
  return g_openers.size();
}

void reapAtExit() { reapWebPageOpeners(); }

}  // namespace

bool isWebAddress(const std::string& address) {
  size_t scheme = 0;
  if (startsWithNoCase(address, "http://", 7)) scheme = 7;
  else if (startsWithNoCase(address, "https://", 8)) scheme = 8;
  if (scheme == 0 || address.size() == scheme) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool openWebPage(const std::string& address) {
  if (!isWebAddress(address)) return false;
  if (g_opener) return g_opener(address);
  SpawnOptions options;
  options.searchPath = true;
  // A Ctrl-C meant for the game does not close the browser.
  options.newProcessGroup = true;
  std::lock_guard lock(g_openersMutex);
  reapLocked();
  const int pid = spawnProgram({"xdg-open", address}, options);
  if (pid <= 0) return false;
  static const bool atExit = std::atexit(&reapAtExit) == 0;
  (void)atExit;
  g_openers.push_back(pid);
  return true;
}

size_t reapWebPageOpeners() {
  std::lock_guard lock(g_openersMutex);
  return reapLocked();
}

std::vector<int> webPageOpeners() {
  std::lock_guard lock(g_openersMutex);
  return g_openers;
}

WebPageOpener setWebPageOpener(WebPageOpener opener) {
  WebPageOpener previous = g_opener;
  g_opener = opener;
  return previous;
}

}  // namespace orka::platform
