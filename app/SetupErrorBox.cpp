// The fatal-message box.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/rend/IWindow.h"

namespace orka::ks {

void Setup::showError(const std::string& message) {
  using platform::MessageBoxAnswer;
  // A dedicated server and the tool modes have no one looking at a screen.
  // Unattended runs (KESTAL_ERROR_REPORTS=stderr) have no one to click the box either.
  const char* reports = std::getenv("KESTAL_ERROR_REPORTS");
  const bool toStderr = session.errorReportsToStderr || (reports && std::string(reports) == "stderr");
  const bool boxShown = !toStderr &&
                        (session.errorBox || (displayActive && platform::errorMessageBoxAvailable()));
  if (!boxShown) {
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
    return;
  }
  // A box behind a full-screen game cannot be seen: drop to a small framed window first.
  if (display && display->fullScreen) {
    display->shutdownWindow();
    if (window) {
      window->destroy();
      if (!window->create(std::string("Error ") + c_buildText, 128, 128, false, false, -1)) return;
    }
  }
  const MessageBoxAnswer answer = session.errorBox ? session.errorBox("Kestal Error", message)
                                                  : platform::showErrorMessageBox("Kestal Error", message);
  switch (answer) {
    case MessageBoxAnswer::Abort:
      if (window) window->destroy();
      std::fflush(nullptr);
      std::_Exit(c_exitErrorAbort);
    case MessageBoxAnswer::NoDisplay:
      std::fputs(message.c_str(), stderr);
      std::fflush(stderr);
      return;
    case MessageBoxAnswer::Retry:  // no debugger is handed control: like Ignore
    case MessageBoxAnswer::Ignore:
      return;
  }
}

}  // namespace orka::ks
