#include "platform/sys/WebPage.h"

#include <strings.h>

#include "platform/sys/ChildProcess.h"

namespace orka::platform {

namespace {

WebPageOpener g_opener = nullptr;

bool startsWithNoCase(const std::string& text, const char* prefix, size_t length) {
  return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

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
  return spawnProgram({"xdg-open", address}, options) > 0;
}

WebPageOpener setWebPageOpener(WebPageOpener opener) {
  WebPageOpener previous = g_opener;
  g_opener = opener;
  return previous;
}

}  // namespace orka::platform
