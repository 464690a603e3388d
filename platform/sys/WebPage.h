#pragma once
// Opening a web page in the user's browser: "xdg-open" with the address as
// its one argument, started without a shell. Only a plain web address goes:
// addresses come from mods' scripts and from the network.
#include <cstddef>
#include <string>
#include <vector>

namespace orka::platform {

// "http://" or "https://" (any case) with something behind it, and no blank
// or control character anywhere.
bool isWebAddress(const std::string& address);

// False when the address is no web address (nothing started) or the opener
// could not be started. Openers that have ended are reaped on each call and
// at exit.
bool openWebPage(const std::string& address);

// Reaps the openers that have ended without waiting; how many still run.
size_t reapWebPageOpeners();
// The ids of the openers not yet reaped.
std::vector<int> webPageOpeners();

// Tests: what openWebPage hands a web address to instead of "xdg-open"; null
// restores it. Returns the previous one.
using WebPageOpener = bool (*)(const std::string& address);
WebPageOpener setWebPageOpener(WebPageOpener opener);

}  // namespace orka::platform
